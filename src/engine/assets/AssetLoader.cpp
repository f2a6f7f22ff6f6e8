#include "engine/assets/AssetLoader.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Host.h"

namespace engine {

bool AssetLoadHandle::isDone() const { return op_ && op_->done; }
AsyncStatus AssetLoadHandle::status() const { return op_ ? op_->status : AsyncStatus::None; }
std::shared_ptr<Template> AssetLoadHandle::result() const { return op_ ? op_->result : nullptr; }

void AssetLoadHandle::OnCompleted(std::function<void(const AssetLoadHandle&)> f) const {
  if (!op_ || !f) return;
  if (op_->done) f(*this);
  else op_->completed.push_back(std::move(f));
}

AssetLoader::AssetLoader(World& w) : world_(w) {
  hook_ = w.AddHook(Phase::Input, [this] { Complete(); });
  if (Host::HasThreads()) worker_ = std::thread([this] { Work(); });
}

AssetLoader::~AssetLoader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  world_.RemoveHook(hook_);
}

AssetLoadHandle AssetLoader::LoadTemplate(const std::string& path) {
  auto op = std::make_shared<AssetLoadOperation>();
  op->path = path;
  std::lock_guard lock(mutex_);
  ++inFlight_;
  if (auto cached = Resources::Find(path, typeid(Template))) {
    op->result = std::static_pointer_cast<Template>(cached);
    cached_.push_back(op);
  } else {
    queue_.push_back(op);
    wake_.notify_one();
  }
  return AssetLoadHandle(op);
}

size_t AssetLoader::pending() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

size_t AssetLoader::reading() const {
  std::lock_guard lock(mutex_);
  return inFlight_ - finished_.size() - cached_.size();
}

void AssetLoader::Work() {
  for (;;) {
    std::shared_ptr<AssetLoadOperation> op;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      op = queue_.front();
      queue_.pop_front();
    }
    // The operation's fields belong to the main thread; only the path is read here.
    auto t = Template::Read(op->path);
    std::lock_guard lock(mutex_);
    finished_.emplace_back(op, std::move(t));
    read_.notify_all();
  }
}

void AssetLoader::ReadQueued() {
  for (;;) {
    std::shared_ptr<AssetLoadOperation> op;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      op = queue_.front();
      queue_.pop_front();
    }
    auto t = Template::Read(op->path);
    std::lock_guard lock(mutex_);
    finished_.emplace_back(op, std::move(t));
  }
}

void AssetLoader::WaitForReads() const {
  // Without a worker the reads are done at the start of the next frame, as they would have been.
  if (!worker_.joinable()) return;
  std::unique_lock lock(mutex_);
  read_.wait(lock, [this] { return stop_ || inFlight_ == finished_.size() + cached_.size(); });
}

void AssetLoader::Complete() {
  if (!worker_.joinable()) ReadQueued();
  std::vector<std::pair<std::shared_ptr<AssetLoadOperation>, std::shared_ptr<Template>>> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(finished_);
    for (auto& op : cached_) done.emplace_back(op, op->result);
    cached_.clear();
    inFlight_ -= done.size();
  }
  for (auto& [op, t] : done) {
    if (t) {
      // Two loads of one path may finish together; keep the cached copy so both share it.
      if (auto cached = Resources::Find(op->path, typeid(Template))) t = std::static_pointer_cast<Template>(cached);
      else Resources::Store(op->path, typeid(Template), t);
    }
    op->result = t;
    op->status = t ? AsyncStatus::Succeeded : AsyncStatus::Failed;
    op->done = true;
    auto callbacks = std::move(op->completed);
    op->completed.clear();
    AssetLoadHandle h(op);
    for (auto& f : callbacks) f(h);
  }
}

}  // namespace engine
