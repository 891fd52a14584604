// Zip archives made in memory in one pass, as documents are saved: each
// part's local header and bytes, then the central directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// The compression methods of zip entries that documents use.
constexpr int kZipStored = 0, kZipDeflated = 8;

// The checksum a zip entry keeps of its data.
uint32_t ZipCrc32(std::string_view data);

// A part comes packed (stored or deflated bytes with their checksum, copied
// as they are) or as data, deflated with one state for the whole archive at
// the fastest level (a report's changed parts are its document and its
// picture, tens of KB that the best level made a few percent smaller in
// several times the time). The headers are those the zip library wrote
// before: made on Unix, a regular file readable and writable by all, the
// time the writer was made, no extra fields. A part named twice, or one
// too large for an archive without its 64-bit extension, fails the archive.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // A part of size bytes whose packed form (method kZipStored or
    // kZipDeflated) and checksum are at hand.
    bool AddPacked(const std::string& name, int method, uint32_t crc, size_t size, std::string_view bytes);
    bool AddDeflated(const std::string& name, const std::string& data);
    // The archive, once every part is in; false after any failure.
    bool Finish(std::string& archive);
    // What failed first.
    const std::string& Detail() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
