// Choosing the store from the command line's database, and keeping a
// connection string's password out of every line we print.

#include "records/record_store.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "records/postgres_record_store.h"
#include "records/sqlite_record_store.h"

namespace zorvi::records {

bool is_postgres_address(const std::string& db) {
  return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

namespace {

struct Span {
  std::size_t at;
  std::size_t size;
};

// Where the passwords of a connection string are: after the user in the
// address's user part, and in "password" parameters of its query part.
std::vector<Span> password_spans(const std::string& address) {
  std::vector<Span> spans;
  const auto scheme_end = address.find("://");
  if (scheme_end == std::string::npos) return spans;
  const std::size_t authority = scheme_end + 3;
  const std::size_t authority_end = std::min(address.find_first_of("/?#", authority), address.size());
  // user:password@host — the last "@" of the authority ends the user part.
  if (authority_end > authority) {
    const std::size_t at = address.rfind('@', authority_end - 1);
    if (at != std::string::npos && at >= authority) {
      const std::size_t colon = address.find(':', authority);
      if (colon != std::string::npos && colon < at) spans.push_back({colon + 1, at - colon - 1});
    }
  }
  const std::size_t query = address.find('?');
  if (query == std::string::npos) return spans;
  for (std::size_t start = query + 1; start < address.size();) {
    std::size_t end = address.find('&', start);
    if (end == std::string::npos) end = address.size();
    const std::size_t equals = address.find('=', start);
    if (equals != std::string::npos && equals < end && address.compare(start, equals - start, "password") == 0) {
      spans.push_back({equals + 1, end - equals - 1});
    }
    start = end + 1;
  }
  return spans;
}

std::string percent_decoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

void replace_all(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
    text.replace(at, secret.size(), "***");
  }
}

}  // namespace

std::string hide_password(const std::string& address) {
  std::string out = address;
  const auto spans = password_spans(address);
  // From the last, so that the earlier positions still hold.
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) out.replace(span->at, span->size, "***");
  return out;
}

std::string without_password(std::string message, const std::string& address) {
  for (const Span& span : password_spans(address)) {
    const std::string secret = address.substr(span.at, span.size);
    replace_all(message, secret);
    replace_all(message, percent_decoded(secret));
  }
  return message;
}

std::unique_ptr<RecordStore> open_store(const std::string& db, int connections) {
  if (is_postgres_address(db)) return std::make_unique<PostgresRecordStore>(db, connections);
  return std::make_unique<SqliteRecordStore>(db);
}

}  // namespace zorvi::records
