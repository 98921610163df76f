// The config download's file writer: each table's file written and its content synced, as
// engine::writeFileContentSynced does, on a thread of its own and in the order given, so the
// download asks for the next table while the disk works. `finish` waits for every write given
// and says which tables are on the disk; after a failed write the ones queued behind it are not
// made, so the tables written are always the first ones given.
#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace game::ui::game_resource_download {

class TableWriter {
 public:
  TableWriter();
  // Waits for the writes given (their files end whole), then ends the thread.
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // Queues the file of `name` at the full path `target` (its folder made when `createParents`),
  // for the table `owner` (the table whose reply carried it).
  void write(std::string name, std::string owner, std::string target, std::string text, bool createParents);

  struct Finished {
    std::vector<std::string> written;  // names whose files are on the disk, in the order given
    std::optional<std::string> failedName;   // the first write that failed
    std::optional<std::string> failedOwner;  // and the table that carried it
  };
  // Waits until every write given has ended; what was written since the last call. The writer
  // takes new writes after it.
  Finished finish();
  // True once a write given failed (not waiting).
  bool failed();
  // Waits until no write is left to make, reporting nothing (the results wait for `finish`).
  void settle();

 private:
  struct Job {
    std::string name, owner, target, text;
    bool createParents = false;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;  // a job came, or the writer ends
  std::condition_variable idle_;  // the queue ran empty
  std::deque<Job> jobs_;
  bool busy_ = false;  // the thread is making a write
  bool stopping_ = false;
  Finished done_;
  std::thread thread_;
};

}  // namespace game::ui::game_resource_download
