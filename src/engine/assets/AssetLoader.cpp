/*
 * Passes template loads and jobs from a queue to a worker and hands their results back in
 * Complete, at the input phase. Without a worker, Complete first does the reading itself through
 * ReadQueued. The mutex guards the queue, the finished and cached lists, the count and the stop
 * flag, and is released while an item is performed. inFlight_ counts what was asked for and not
 * yet collected by Complete.
 */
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
  if (Host::HasThreads()) worker_ = std::thread([this] { WorkerLoop(); });
}

AssetLoader::~AssetLoader() {
  {
    // Setting stop_ under the mutex keeps the worker from missing it between testing its condition
    // and going to sleep. The join must come before the loop over queue_ below, which takes no
    // lock.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  world_.RemoveHook(hook_);
  // A job may be storing something (a picture being written): it still runs, its done does not.
  for (Item& item : queue_)
    if (item.work) item.work();
}

AssetLoadHandle AssetLoader::LoadTemplate(const std::string& path) {
  auto op = std::make_shared<AssetLoadOperation>();
  op->path = path;
  std::lock_guard lock(mutex_);
  ++inFlight_;
  // Find takes the resource cache's mutex while this one is held, so nothing may take the two in
  // the opposite order. A cached template still goes through Complete, so callbacks do not run
  // inside this call.
  if (auto cached = Resources::Find(path, typeid(Template))) {
    op->result = std::static_pointer_cast<Template>(cached);
    cached_.push_back(op);
  } else {
    queue_.push_back({op, nullptr, nullptr});
    wake_.notify_one();
  }
  return AssetLoadHandle(op);
}

void AssetLoader::Run(Work work, Done done) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  ++inFlight_;
  queue_.push_back({nullptr, std::move(work), std::move(done)});
  wake_.notify_one();
}

AssetLoader::Finished AssetLoader::Perform(Item item) {
  // The operation's fields belong to the main thread; only the path is read here.
  std::shared_ptr<void> result = item.op ? std::shared_ptr<void>(Template::Read(item.op->path)) : item.work();
  return {std::move(item), std::move(result)};
}

size_t AssetLoader::pending() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

// Counts items queued or being performed: 5 in flight with 2 finished and 1 cached leaves 2.
size_t AssetLoader::reading() const {
  std::lock_guard lock(mutex_);
  return inFlight_ - finished_.size() - cached_.size();
}

void AssetLoader::WorkerLoop() {
  for (;;) {
    Item item;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // stop_ wins over a filled queue; the destructor deals with what is left.
      if (stop_) return;
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    Finished f = Perform(std::move(item));
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(f));
    read_.notify_all();
  }
}

// Performs loads until the queue is empty, but at most one job, and never reorders. For load, job,
// load, job, load it does the first three and stops at the second job; the last load waits behind
// it for the next frame.
void AssetLoader::ReadQueued() {
  bool jobDone = false;
  for (;;) {
    Item item;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty() || (jobDone && !queue_.front().op)) return;
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    jobDone = jobDone || !item.op;
    Finished f = Perform(std::move(item));
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(f));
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
  std::vector<Finished> done;
  {
    std::lock_guard lock(mutex_);
    // Taking the batch out under the lock and delivering it after release lets a callback call
    // LoadTemplate or Run without deadlock. What it asks for falls to a later frame.
    done.swap(finished_);
    for (auto& op : cached_) done.push_back({{op, nullptr, nullptr}, op->result});
    cached_.clear();
    inFlight_ -= done.size();
  }
  for (auto& [item, result] : done) {
    if (!item.op) {
      if (item.done) item.done(std::move(result));
      continue;
    }
    const std::shared_ptr<AssetLoadOperation>& op = item.op;
    auto t = std::static_pointer_cast<Template>(result);
    if (t) {
      // Two loads of one path may finish together; keep the cached copy so both share it.
      if (auto cached = Resources::Find(op->path, typeid(Template))) t = std::static_pointer_cast<Template>(cached);
      else Resources::Store(op->path, typeid(Template), t);
    }
    op->result = t;
    op->status = t ? AsyncStatus::Succeeded : AsyncStatus::Failed;
    // done is set and the list moved out before any callback runs, so an OnCompleted call made
    // inside one runs its function at once instead of growing the list being walked.
    op->done = true;
    auto callbacks = std::move(op->completed);
    op->completed.clear();
    AssetLoadHandle h(op);
    for (auto& f : callbacks) f(h);
  }
}

}  // namespace engine
