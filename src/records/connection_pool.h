#pragma once
// Connections to a store, held open and lent to one request at a time.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zorvi::records {

template <typename Connection>
class ConnectionPool {
 public:
  // Puts an open connection in the pool.
  void add(std::unique_ptr<Connection> connection) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(connection));
    }
    free_.notify_one();
  }

  // A connection borrowed for one request: waits until one is free, gives
  // it back when it goes.
  class Lease {
   public:
    explicit Lease(ConnectionPool& pool) : pool_(pool) {
      std::unique_lock lock(pool_.mutex_);
      pool_.free_.wait(lock, [&] { return !pool_.idle_.empty(); });
      connection_ = std::move(pool_.idle_.back());
      pool_.idle_.pop_back();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.add(std::move(connection_)); }
    Connection* operator->() const { return connection_.get(); }
    Connection& operator*() const { return *connection_; }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
  };

 private:
  std::mutex mutex_;
  std::condition_variable free_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace zorvi::records
