/*
 * Saves and loads JSON files by name. The file helpers report errors by throwing; SaveData() and
 * LoadData() catch them, so their callers see a log line or nullopt instead. Both get their path
 * from path_of(), where an empty path means a refused name. The object holds only the folder and
 * no cache, so each call goes to the disk.
 */
#include "online/storage_handler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "online/bounded_json.h"
#include "platform/data_dir.h"

namespace zorvi::game {
namespace {

using engine::Log;

std::runtime_error sys_error(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// No separator passes the character test, and refusing a leading '.' also rules out "..", so a
// name cannot lead out of the folder.
bool plain_name(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

// write() may take only part of the text, so the loop goes on from `done`; an interrupted call
// wrote nothing and is repeated.
void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw sys_error("write");
    done += static_cast<std::size_t>(n);
  }
}

// Writes `text` as the whole content of `path`: a temporary file in the same
// folder, flushed, then renamed over it.
void replace_file(const std::filesystem::path& path, const std::string& text) {
  // It must be in the same folder because rename() cannot cross file systems. mkstemp() fills in
  // the X's in place, so `tmp` then holds the real name.
  std::string tmp = path.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) throw sys_error("cannot create " + tmp);
  try {
    write_all(fd, text);
    // The flush comes before the rename; otherwise a power cut could leave the final name on
    // incomplete content.
    if (::fsync(fd) != 0) throw sys_error("fsync");
  } catch (...) {
    ::close(fd);
    ::unlink(tmp.c_str());
    // The target has not been touched yet, so a failed save keeps the old file.
    throw;
  }
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    // Built before unlink(), which could overwrite errno.
    auto e = sys_error("rename");
    ::unlink(tmp.c_str());
    throw e;
  }
}

std::string read_regular_file(const std::filesystem::path& path, std::size_t max_bytes) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, and O_NOFOLLOW
  // makes it fail on a symlink. The type is then checked on the open descriptor, so it is the very
  // file that gets read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw sys_error("cannot open " + path.string());
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw std::runtime_error(path.string() + " is not a regular file");
  }
  if (static_cast<std::size_t>(st.st_size) > max_bytes) {
    ::close(fd);
    throw std::runtime_error(path.string() + " is larger than " + std::to_string(max_bytes) + " bytes");
  }
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw sys_error("read");
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    // The size from fstat() is only a snapshot. A file that grows while being read is stopped
    // here, with at most one buffer (65536 bytes) held beyond the limit.
    if (text.size() > max_bytes) {
      ::close(fd);
      throw std::runtime_error(path.string() + " grew past " + std::to_string(max_bytes) + " bytes");
    }
  }
  ::close(fd);
  return text;
}

}  // namespace

StorageHandler::StorageHandler() : folder_(platform::data_dir()) {}

StorageHandler::StorageHandler(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path StorageHandler::path_of(std::string_view fileName) const {
  if (!plain_name(fileName)) return {};
  return folder_ / (std::string(fileName) + ".bin");
}

bool StorageHandler::Exists(std::string_view fileName) const {
  std::filesystem::path p = path_of(fileName);
  struct stat st {};
  // lstat() also counts a dangling symlink as existing, so LoadData() goes on to open it and logs
  // the refusal instead of reporting no file.
  return !p.empty() && ::lstat(p.c_str(), &st) == 0;
}

void StorageHandler::SaveData(const nlohmann::json& objectToSave, std::string_view fileName) {
  try {
    std::filesystem::path path = path_of(fileName);
    if (path.empty()) throw std::runtime_error("not a plain file name: " + std::string(fileName));
    if (Exists(fileName))
      Log::info("Writing in Existing file");
    else
      Log::info("Creating new file");
    if (!platform::create_dir(folder_)) throw std::runtime_error("cannot create " + folder_.string());
    // dump() runs first and throws on text that is not UTF-8, so such a value never reaches the
    // disk.
    replace_file(path, objectToSave.dump());
  } catch (const std::exception& e) {
    Log::info("Excption : ", e.what());
  }
}

std::optional<nlohmann::json> StorageHandler::LoadData(std::string_view fileName) {
  try {
    std::filesystem::path path = path_of(fileName);
    if (path.empty()) throw std::runtime_error("not a plain file name: " + std::string(fileName));
    if (!Exists(fileName)) return std::nullopt;
    std::string error;
    std::optional<nlohmann::json> value = parse_bounded_json(read_regular_file(path, kMaxBytes), &error);
    if (!value) throw std::runtime_error(error);
    if (!value->is_array()) throw std::runtime_error("not a JSON array");
    return value;
  } catch (const std::exception& e) {
    Log::info("Excption : ", e.what());
    return std::nullopt;
  }
}

}  // namespace zorvi::game
