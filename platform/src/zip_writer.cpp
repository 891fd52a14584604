// Zip archives made in memory.
#include "platform/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <set>

namespace plat {

uint32_t ZipCrc32(std::string_view data) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

namespace {

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

struct ZipWriter::Impl {
    Impl() {
        const time_t now = time(nullptr);
        struct tm t {};
        if (localtime_r(&now, &t) && t.tm_year >= 80) {
            time_ = static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
            date_ = static_cast<uint16_t>((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
        }
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (ready_) deflateEnd(&z_);
    }

    bool AddPacked(const std::string& name, int method, uint32_t crc, size_t size, std::string_view bytes) {
        return Add(name, method, 0, crc, size, bytes);
    }

    bool AddDeflated(const std::string& name, const std::string& data) {
        if (!ready_) {
            if (deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
                Z_OK)
                return Fail("cannot start compressing");
            ready_ = true;
        } else if (deflateReset(&z_) != Z_OK) {
            return Fail("cannot start compressing");
        }
        scratch_.resize(deflateBound(&z_, static_cast<uLong>(data.size())));
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z_.avail_in = static_cast<uInt>(data.size());
        z_.next_out = reinterpret_cast<Bytef*>(scratch_.data());
        z_.avail_out = static_cast<uInt>(scratch_.size());
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END) return Fail(name + ": cannot compress");
        return Add(name, kZipDeflated, kFastDeflate, ZipCrc32(data), data.size(),
                   std::string_view(scratch_.data(), scratch_.size() - z_.avail_out));
    }

    // The archive, once every part is in.
    bool Finish(std::string& archive) {
        if (failed_) return false;
        if (count_ > 0xFFFF || central_.size() > 0xFFFFFFFFu - out_.size()) return Fail("too many parts for an archive");
        const size_t at = out_.size();
        out_ += central_;
        Put32(out_, 0x06054b50);
        Put16(out_, 0);
        Put16(out_, 0);
        Put16(out_, static_cast<uint32_t>(count_));
        Put16(out_, static_cast<uint32_t>(count_));
        Put32(out_, static_cast<uint32_t>(central_.size()));
        Put32(out_, static_cast<uint32_t>(at));
        Put16(out_, 0);
        archive = std::move(out_);
        return true;
    }

    const std::string& Detail() const { return detail_; }

    bool Fail(const std::string& why) {
        if (!failed_) detail_ = why;
        failed_ = true;
        return false;
    }

    // The general purpose flag of a part deflated at the fastest level.
    static constexpr uint32_t kFastDeflate = 0x0004;

    bool Add(const std::string& name, int method, uint32_t option, uint32_t crc, size_t size, std::string_view bytes) {
        if (failed_) return false;
        if (!names_.insert(name).second) return Fail(name + ": the archive has this part twice");
        // No part of a document comes near the four gigabytes of an archive
        // without its 64-bit extension.
        if (name.size() > 0xFFFF || size > 0xFFFFFFFFu || bytes.size() > 0xFFFFFFFFu ||
            out_.size() + bytes.size() + name.size() + 30 > 0xFFFFFFFFu)
            return Fail(name + ": too large for an archive");
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
        const uint32_t flags = option | (ascii ? 0 : 0x0800);
        const uint32_t version = method == kZipDeflated ? 20 : 10;
        const size_t offset = out_.size();
        // Room for the part at once (the string still grows by doubling):
        // else its header, written a field at a time, grows it again and again.
        out_.reserve(offset + 30 + name.size() + bytes.size());
        central_.reserve(central_.size() + 46 + name.size());
        auto common = [&](std::string& to) {
            Put16(to, version);
            Put16(to, flags);
            Put16(to, static_cast<uint32_t>(method));
            Put16(to, time_);
            Put16(to, date_);
            Put32(to, crc);
            Put32(to, static_cast<uint32_t>(bytes.size()));
            Put32(to, static_cast<uint32_t>(size));
            Put16(to, static_cast<uint32_t>(name.size()));
            Put16(to, 0);  // no extra field
        };
        Put32(out_, 0x04034b50);
        common(out_);
        out_ += name;
        out_ += bytes;
        Put32(central_, 0x02014b50);
        Put16(central_, 3 << 8 | 63);  // made on Unix, by zip 6.3
        common(central_);
        Put16(central_, 0);  // no comment
        Put16(central_, 0);  // disk 0
        Put16(central_, 0);  // internal attributes
        Put32(central_, 0100666u << 16);
        Put32(central_, static_cast<uint32_t>(offset));
        central_ += name;
        ++count_;
        return true;
    }

    std::string out_, central_, scratch_, detail_;
    std::set<std::string> names_;
    size_t count_ = 0;
    uint16_t time_ = 0, date_ = 33;  // 1980-01-01 when the clock says otherwise
    z_stream z_{};
    bool ready_ = false, failed_ = false;
};

ZipWriter::ZipWriter() : impl_(std::make_unique<Impl>()) {}
ZipWriter::~ZipWriter() = default;
bool ZipWriter::AddPacked(const std::string& name, int method, uint32_t crc, size_t size, std::string_view bytes) {
    return impl_->AddPacked(name, method, crc, size, bytes);
}
bool ZipWriter::AddDeflated(const std::string& name, const std::string& data) { return impl_->AddDeflated(name, data); }
bool ZipWriter::Finish(std::string& archive) { return impl_->Finish(archive); }
const std::string& ZipWriter::Detail() const { return impl_->Detail(); }

}  // namespace plat
