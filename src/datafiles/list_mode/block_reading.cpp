#include "datafiles/list_mode/block_reading.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/storage/bytes.h"

namespace dravex {
namespace {

// The blocks that are read ahead of the one being visited, at most, and the one itself: 4 MB of
// blocks of 128 kB. A block takes some 11 microseconds to read from the page cache and a pass
// with no gate half of that, so the two sides wait for each other often, and a thread that sleeps
// is slow to wake: with 8 buffers a pass with no gate took 2.3 to 2.7 times the reading of the
// file, and with 16 one through three gates 4.25 to 4.6 times.
constexpr std::uint64_t kBuffers = 32;
// A side that has to wait for the other waits for this many blocks, or the end, so that it is
// woken once for many blocks and not for each.
constexpr std::uint64_t kBlocksToWaitFor = kBuffers / 2;

// Whether the process may run on more than one processor: with one, a reader beside the pass only
// takes turns with it.
bool HasSecondProcessor() {
  cpu_set_t processors;
  CPU_ZERO(&processors);
  return sched_getaffinity(0, sizeof processors, &processors) != 0 || CPU_COUNT(&processors) > 1;
}

bool ForEachBlockInTurn(std::uint64_t begin, std::uint64_t length, std::uint64_t block_size,
                        const ReadBlock& read, const VisitBlock& visit) {
  Bytes block;
  for (std::uint64_t done = 0; done < length; done += block_size) {
    block.resize(std::min(block_size, length - done));
    if (!read(begin + done, block)) return false;
    visit(block);
  }
  return true;
}

// A thread of its own reads the blocks into the buffers in turn and hands each over under the
// mutex: it writes a buffer only once the pass is done with it, and the pass reads a buffer only
// once it has been filled.
class ReadAhead {
 public:
  ReadAhead(std::uint64_t begin, std::uint64_t length, std::uint64_t block_size,
            const ReadBlock& read)
      : begin_(begin),
        length_(length),
        block_size_(block_size),
        blocks_((length + block_size - 1) / block_size),
        read_(read) {
    for (Bytes& buffer : buffers_) buffer.resize(block_size);
  }

  // Stops the reading, also in the middle of the pass, and waits for it to end.
  ~ReadAhead() {
    {
      const std::scoped_lock lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
    if (reader_.joinable()) reader_.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Throws std::system_error when no thread can be started.
  void Start() {
    reader_ = std::thread([this] { ReadAll(); });
  }

  bool VisitAll(const VisitBlock& visit) {
    for (std::uint64_t index = 0; index < blocks_; ++index) {
      {
        std::unique_lock lock(mutex_);
        if (filled_ <= index && !failed_) {
          const std::uint64_t enough = std::min(index + kBlocksToWaitFor, blocks_);
          visit_waiting_for_ = enough;
          changed_.wait(lock, [&] { return filled_ >= enough || failed_; });
          visit_waiting_for_ = 0;
        }
        if (filled_ <= index) {
          if (error_) std::rethrow_exception(error_);
          return false;
        }
      }
      visit(std::span(buffers_[index % kBuffers]).first(BlockLength(index)));
      bool wake = false;
      {
        const std::scoped_lock lock(mutex_);
        visited_ = index + 1;
        wake = read_waiting_for_ != 0 && visited_ >= read_waiting_for_;
      }
      if (wake) changed_.notify_all();
    }
    return true;
  }

 private:
  std::size_t BlockLength(std::uint64_t index) const {
    return std::min(block_size_, length_ - index * block_size_);
  }

  void ReadAll() {
    for (std::uint64_t index = 0; index < blocks_; ++index) {
      {
        std::unique_lock lock(mutex_);
        if (index - visited_ >= kBuffers) {
          const std::uint64_t enough = index - kBuffers + kBlocksToWaitFor;
          read_waiting_for_ = enough;
          changed_.wait(lock, [&] { return visited_ >= enough || stopped_; });
          read_waiting_for_ = 0;
        }
        if (stopped_) return;
      }
      bool read = false;
      std::exception_ptr error;
      try {
        read = read_(begin_ + index * block_size_,
                     std::span(buffers_[index % kBuffers]).first(BlockLength(index)));
      } catch (...) {
        error = std::current_exception();
      }
      bool wake = false;
      {
        const std::scoped_lock lock(mutex_);
        if (read) {
          filled_ = index + 1;
        } else {
          failed_ = true;
          error_ = error;
        }
        wake = visit_waiting_for_ != 0 && (filled_ >= visit_waiting_for_ || failed_);
      }
      if (wake) changed_.notify_all();
      if (!read) return;
    }
  }

  const std::uint64_t begin_;
  const std::uint64_t length_;
  const std::size_t block_size_;
  const std::uint64_t blocks_;
  const ReadBlock& read_;
  std::array<Bytes, kBuffers> buffers_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t filled_ = 0;   // The blocks that were read, all in order.
  std::uint64_t visited_ = 0;  // The blocks that the pass is done with.
  bool failed_ = false;        // The block after the last that was read could not be.
  std::exception_ptr error_;   // What the read that failed threw, if anything.
  // What a side that waits waits for: the blocks read or visited; 0 while it does not wait.
  std::uint64_t visit_waiting_for_ = 0;
  std::uint64_t read_waiting_for_ = 0;
  bool stopped_ = false;  // The pass has ended, whether or not it read all.

  std::thread reader_;
};

}  // namespace

bool ForEachBlock(std::uint64_t begin, std::uint64_t length, std::uint64_t block_size,
                  const ReadBlock& read, const VisitBlock& visit, bool beside) {
  if (block_size == 0) return false;
  if (!beside || length <= 2 * block_size || !HasSecondProcessor()) {
    return ForEachBlockInTurn(begin, length, block_size, read, visit);
  }
  ReadAhead reading(begin, length, block_size, read);
  try {
    reading.Start();
  } catch (const std::system_error&) {
    return ForEachBlockInTurn(begin, length, block_size, read, visit);
  }
  return reading.VisitAll(visit);
}

}  // namespace dravex
