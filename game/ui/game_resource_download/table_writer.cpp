/*
 * Runs file writes on one background thread, fed by a queue under a mutex. Callers append jobs and
 * wake the thread, which takes them in order, writes with the mutex released and notes each
 * outcome in a shared result. The first failure makes it drop the jobs behind it until finish()
 * hands that result out and resets it.
 */
#include "game/ui/game_resource_download/table_writer.h"

#include "engine/platform/disk_sync.h"

namespace game::ui::game_resource_download {

// thread_ is the last member declared, so the mutex, conditions and queue exist before run()
// touches them.
TableWriter::TableWriter() : thread_([this] { run(); }) {}

TableWriter::~TableWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TableWriter::write(std::string name, std::string owner, std::string target, std::string text,
                        bool createParents) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(name), std::move(owner), std::move(target), std::move(text), createParents});
  }
  wake_.notify_one();
}

TableWriter::Finished TableWriter::finish() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: run() pops a job before writing it, and busy_ covers that last
  // write.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  Finished out = std::move(done_);
  // A moved-from optional still holds a value, so without this reset run() would go on dropping
  // new jobs.
  done_ = Finished{};
  return out;
}

bool TableWriter::failed() {
  std::lock_guard lock(mutex_);
  return done_.failedName.has_value();
}

void TableWriter::settle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void TableWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Writes given before the end are still made: their callers count on whole files.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (done_.failedName) {
      // Behind a failure nothing more is written: the download takes the tables again from it.
      if (jobs_.empty()) idle_.notify_all();
      continue;
    }
    busy_ = true;
    // Released during the disk work, so write() and failed() do not wait for it.
    lock.unlock();
    const bool ok = engine::writeFileContentSynced(job.target, job.text, job.createParents);
    lock.lock();
    busy_ = false;
    if (ok) {
      done_.written.push_back(std::move(job.name));
    } else {
      done_.failedName = std::move(job.name);
      done_.failedOwner = std::move(job.owner);
    }
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace game::ui::game_resource_download
