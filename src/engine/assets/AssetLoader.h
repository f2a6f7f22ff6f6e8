#pragma once
// Asynchronous template loads and background jobs: files are read, parsed and their pictures
// decoded on a worker thread (where there are no threads, on the main thread at the start of the
// next frame); completion (status, result, callbacks) is delivered on the main thread at the start
// of a frame (the input phase). A handle is a shared view of one load.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/World.h"

namespace engine {

enum class AsyncStatus { None, Succeeded, Failed };

struct AssetLoadOperation;

class AssetLoadHandle {
 public:
  AssetLoadHandle() = default;
  explicit AssetLoadHandle(std::shared_ptr<AssetLoadOperation> op) : op_(std::move(op)) {}
  bool valid() const { return op_ != nullptr; }
  bool isDone() const;
  AsyncStatus status() const;  // None while loading
  std::shared_ptr<Template> result() const;  // null until it succeeded
  float percentComplete() const { return isDone() ? 1.0f : 0.0f; }
  // Runs on the main thread when the load completes; at once when it already has.
  void OnCompleted(std::function<void(const AssetLoadHandle&)> f) const;
  bool operator==(const AssetLoadHandle& o) const { return op_ == o.op_; }

 private:
  std::shared_ptr<AssetLoadOperation> op_;
};

struct AssetLoadOperation {
  std::string path;
  bool done = false;
  AsyncStatus status = AsyncStatus::None;
  std::shared_ptr<Template> result;
  std::vector<std::function<void(const AssetLoadHandle&)>> completed;
};

class AssetLoader : public System {
 public:
  explicit AssetLoader(World& w);
  ~AssetLoader() override;  // waits for the file being read, drops the other loads, runs the queued jobs

  // Starts loading the template at a resource path; an already cached template completes on the
  // next frame without reading again.
  AssetLoadHandle LoadTemplate(const std::string& path);
  // Runs work on the worker and then done with its result on the main thread, like a template
  // load, in the order asked. work must touch no world; when the loader goes first, work still
  // runs (on the thread destroying it) and done does not. Without threads
  // one job runs per frame, so a batch of decodes spreads over frames instead of stalling one.
  using Work = std::function<std::shared_ptr<void>()>;
  using Done = std::function<void(std::shared_ptr<void>)>;
  void Run(Work work, Done done);
  size_t pending() const;
  // Loads and jobs the worker is still on; the others wait only for the next frame to complete them.
  size_t reading() const;
  // Blocks until the worker has read everything asked for, so each load completes on the frame
  // after it was asked for: headless runs and tests then go the same way however fast the
  // machine reads.
  void WaitForReads() const;

 private:
  // A template load or a job, as queued and as finished.
  struct Item {
    std::shared_ptr<AssetLoadOperation> op;
    Work work;
    Done done;
  };
  struct Finished {
    Item item;
    std::shared_ptr<void> result;
  };
  static Finished Perform(Item item);
  void WorkerLoop();
  void ReadQueued();  // the worker's reads, on the calling thread
  void Complete();

  World& world_;
  World::HookId hook_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable read_;  // a read has finished
  std::deque<Item> queue_;
  std::vector<Finished> finished_;
  std::vector<std::shared_ptr<AssetLoadOperation>> cached_;  // completed next frame
  size_t inFlight_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace engine
