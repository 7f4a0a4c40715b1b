#include "util/ZlibHelper.h"

#include <zlib.h>

#include <algorithm>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <streambuf>

#include "util/GameUtil.h"

namespace {

// Reads from a block of memory without copying it.
class MemoryInBuf : public std::streambuf {
public:
  explicit MemoryInBuf(std::string_view bytes) {
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }
};

// An output stream buffer that inflates what is written to it into `out`, which never grows
// past maxBytes + 1 (the one byte more tells a stream of exactly maxBytes from a longer one).
class InflatingOutBuf : public std::streambuf {
public:
  InflatingOutBuf(std::string& out, std::size_t maxBytes) : out_(out), used_(out.size()), maxBytes_(maxBytes) {
    if (inflateInit(&z_) != Z_OK) error_ = "zlib: cannot start the inflater";
  }
  ~InflatingOutBuf() override {
    inflateEnd(&z_);
    out_.resize(used_);
  }

  bool finished() const { return finished_; }
  const std::string& error() const { return error_; }

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (!error_.empty()) return 0;
    if (finished_) return n;  // bytes after the end of the stream are ignored
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s));
    z_.avail_in = static_cast<uInt>(n);
    while (z_.avail_in > 0 && !finished_) {
      if (out_.size() - used_ < kStep) out_.resize(std::min(std::max(out_.size() * 2, used_ + kStep), cap()));
      z_.next_out = reinterpret_cast<Bytef*>(out_.data() + used_);
      z_.avail_out = static_cast<uInt>(out_.size() - used_);
      int rc = inflate(&z_, Z_NO_FLUSH);
      used_ = out_.size() - z_.avail_out;
      if (used_ > maxBytes_) {
        error_ = "too large: the stream inflates to more than " + std::to_string(maxBytes_) + " bytes";
        return 0;
      }
      if (rc == Z_STREAM_END) {
        finished_ = true;
      } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
        error_ = std::string("zlib: ") + (z_.msg ? z_.msg : "inflate error " + std::to_string(rc));
        return 0;
      }
    }
    return n;
  }
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }

private:
  static constexpr std::size_t kStep = 16 * 1024;
  // The most the buffer holds: one byte past the limit, so that passing it shows.
  std::size_t cap() const { return maxBytes_ < out_.max_size() - 1 ? maxBytes_ + 1 : out_.max_size(); }
  std::string& out_;  // sized ahead; the first used_ bytes are inflated data
  std::size_t used_;
  std::size_t maxBytes_;
  z_stream z_{};
  bool finished_ = false;
  std::string error_;
};

}  // namespace

ZlibHelper::InflateResult ZlibHelper::Inflate(std::string_view compressed, std::size_t maxBytes) {
  InflateResult result;
  {
    MemoryInBuf inBuf(compressed);
    std::istream input(&inBuf);
    InflatingOutBuf outBuf(result.data, maxBytes);
    std::ostream output(&outBuf);
    if (outBuf.error().empty()) GameUtil::CopyStream(input, output);
    if (!outBuf.error().empty())
      result.error = outBuf.error();
    else if (!outBuf.finished())
      result.error = compressed.empty() ? "zlib: no data" : "zlib: the stream ends early";
  }
  return result;
}

std::vector<std::uint8_t> ZlibHelper::Deflate(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(size);
  int rc = compress2(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                     Z_BEST_COMPRESSION);
  if (rc != Z_OK) throw std::runtime_error("zlib: cannot compress (" + std::to_string(rc) + ")");
  out.resize(size);
  return out;
}
