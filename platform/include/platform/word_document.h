// Word-processor documents in Office Open XML (".docx", ".dotx"): a new
// document made from a template, its keywords replaced, a picture placed at
// a bookmark and the result saved, without any word-processor program.
//
// Only the main text (body and tables) is touched; headers, footers, notes
// and text boxes stay as the template has them. Replacing works across runs:
// a keyword that the word processor split into several runs (an edit in the
// middle of it, a change of formatting) is still found, and the inserted text
// takes the formatting of the run where the keyword begins.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plat {

enum class WordError {
    None = 0,
    TemplateMissing,    // no file at the template path
    TemplateDamaged,    // not a zip archive, or its document part is missing or not well-formed
    BookmarkMissing,    // the document has no bookmark of that name
    PictureUnreadable,  // the picture file is missing or not a BMP or PNG image
    SaveFailed,         // the document could not be written
};

class WordDocument {
public:
    WordDocument();
    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    // Reads a template (or a document) as a new, unsaved document.
    WordError CreateFromTemplate(const std::string& templatePath);
    bool IsOpen() const;

    // Replaces every occurrence of find in the main text, case-sensitive and
    // also inside words, paragraph by paragraph from the start. The
    // replacement is taken literally and is not searched again by this call;
    // a line break in it becomes a line break of the document, a tab a tab,
    // and characters a document cannot hold are left out. Returns the number
    // of replacements (0 for an empty find text or a closed document).
    int ReplaceAll(std::string_view find, std::string_view replacement);

    // Embeds the picture (BMP or PNG) as an inline picture at the start of
    // the bookmark, at 96 dots per inch, scaled down to the width of the
    // text (the page between its margins, or the table cell) when wider.
    WordError AddPictureAtBookmark(const std::string& bookmark, const std::string& picturePath);

    // Writes the document as a document (not a template), whatever the
    // template was, through a temporary file renamed over path: a failed
    // save leaves no file and an existing file untouched.
    WordError SaveAs(const std::string& path);

    // The main text, paragraphs separated by line feeds (runs joined).
    std::string MainText() const;
    // What went wrong in the last call that failed (for logs and messages).
    const std::string& ErrorDetail() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One entry of a zip archive (e.g. "[Content_Types].xml" of a document);
// false when the archive or the entry cannot be read.
bool ReadZipEntry(const std::string& archivePath, const std::string& entryName, std::string& out);

}  // namespace plat
