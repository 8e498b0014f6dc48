#pragma once
// The banner document and its project file: the writer, from a document to
// the bytes of a current file, and the reader, from the bytes of a file to a
// document, with the checks that make what opens draw, export and save
// again, and with the converters of the older versions. Neither touches a
// window: the editor reads its controls into a document and fills them from
// one.

#include "document/Banner.h"
#include "document/ProjectConverters.h"
#include "document/ProjectFile.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

class TStream;

// ---- Writing --------------------------------------------------------------

// The bytes of a current file holding the banner: version 61, the record
// filled from the document (every byte it does not fill is zero), then the
// streams of the seven picture components it refers to, in file order.
//
// Every member (the texts and attributes of a text, the settings of a
// picture) is stored whole or not at all: a cut member would lose lines, and
// with them alternations, and a character replaced by "?" would change the
// text, both without a word to the user. A member is stored as it is held
// when that fits; one that the open took whole may be held longer once the
// editor has rewritten a line of it (a line end after its last line, CR LF
// where the file had a single CR), and is then stored in the fewest
// characters, which read back as the same lines. A member that still does
// not fit raises Exception with its reason in French ("La bannière n'a pas
// été enregistrée : ..."), and no byte is given.
std::vector<uint8_t> ProjectFileBytes(const TBanner& banner);

// ---- Reading --------------------------------------------------------------

// Makes the banner refer to the seven picture components of a file, given in
// file order (see TProjectPictures).
void ReferToProjectPictures(TBanner& banner, const TProjectPictures& pictures);

// Decodes a record of which the first bytesRead bytes came from the file
// (the rest is zero) into a document (pictures excepted), and checks every
// value that applying it and the later commands read, so that a record that
// passes opens whole, draws and exports:
// - the composition (1 to 3) and the banner's sides (1 to MaxSide);
// - each text the composition uses: its colour, style and size members
//   hold a line per alternation when the text alternates (three when
//   ThreeAlternations is set, else two), and a line for each line of its
//   texts that the editor can show (at most three, at least one); every
//   line of these members converts. The other members may be short (a
//   missing line is an empty text, the first font or no shadow). When
//   ThreeAlternations is set, an alternating text of exactly two lines (as
//   the older versions wrote them) is first given its third alternation
//   the way the open's three-alternations box gives it, and the document
//   holds it so. And what opens can still be saved once edited: the
//   colour, style and shadow members still fit their fields once the lines
//   the editor shows have been written by its controls, in their own form
//   (a colour's name for its number, the style's item index, "0" or "1"),
//   in the fewest characters;
// - the picture rows composition 2 makes (entry 0 and each entry k <
//   ImageCount, at most six): a colour and two decimal positions each,
//   whether or not the file held them;
// - when the file held them: preset 0 to 3, effects within their range and
//   the colour texts of the background, the borders and the pattern.
// Every other value is held as the file holds it (a background kind, a
// gradient direction, a loop byte, a transition or a speed out of range
// included: applying the document decides what they do). Returns false for
// a record that fails; fields past the end of a short file read as zero.
bool DecodeProjectRecord(const TProjectRecord& record, int bytesRead, TBanner& banner);

// Reads what follows the version of a current file (version 61): the record
// decoded and checked, then the seven picture streams into the given slots
// (which the caller empties first), which the banner then refers to. Reads
// no further than the banner needs: the record, the streams, and of each
// stream only the pictures it holds (other values are passed over). Returns
// false for a damaged record, with no picture read. loss, when given,
// receives what the file could not give: a record that ends early, the
// pictures that could not be read and those the file ends before (see
// ReadPictureStreams).
bool ReadProjectBody(TStream& stream, TBanner& banner, const TProjectPictures& pictures,
                     TPictureLoss* loss = nullptr);
// The same for a whole current file in memory, version included.
bool ParseProjectFile(const std::vector<uint8_t>& bytes, TBanner& banner, const TProjectPictures& pictures,
                      TPictureLoss* loss = nullptr);

// The stream targets of the seven slots of a current file, in file order.
std::vector<TPictureTarget> ProjectPictureTargets(const TProjectPictures& pictures);

// What a message calls the picture of a slot: "Image #1" to "Image #6" for
// the picture items, "Image de fond" for the background picture.
QString ProjectPictureCaption(int slot);

// ---- A project read from a file ------------------------------------------

// A project read from a file and not yet shown: its document and the seven
// picture components the document refers to, which this holder owns until
// the editor takes them. Every reading starts each component afresh as a
// copy of its template (the component as the main window's layout makes
// it) with an empty picture: a stream leaves out the properties that keep
// their defaults, and nothing of another banner, picture or property, may
// survive into this one.
class TLoadedProject {
public:
    explicit TLoadedProject(const TProjectPictures& templates);
    TLoadedProject(const TLoadedProject&) = delete;
    TLoadedProject& operator=(const TLoadedProject&) = delete;

    TBanner Banner;
    // What the file could not give: the pictures named there are empty
    // here, and a message must name them (ProjectPictureCaption).
    TPictureLoss Loss;

    // Every component takes its template's properties again, with a new,
    // empty picture, and nothing is lost yet (every reading and every
    // conversion starts so).
    void Empty();
    // The components, in file order.
    TProjectPictures Slots();

private:
    TProjectPictures FTemplates;
    std::array<TImage32Holder, ProjectPictureCount> FComponents;
};

enum class TProjectFileRead { Read, Damaged, OtherVersion };

// Opens the file, reads its version and, for the current version only, the
// document (decoded and checked) and its pictures. A file of fewer than 4
// bytes is damaged; version holds the version of any file that has one.
// Raises the file error when the file cannot be opened.
TProjectFileRead ReadProjectFile(const QString& fileName, int32_t& version, TLoadedProject& project);

// Reads a file of an older version: the chain of its converters (see
// ConverterChain) runs in memory, the placeholder picture going to the slots
// its version did not have and the pattern files read from appDir, and what
// they give is read as a current file. True when it opens; converted then
// holds the bytes of the current file, and the project's Loss what the old
// file could not give (when it names anything, the converted bytes hold
// less than the file should, and must not replace it).
// Raises the file error when the file cannot be read.
bool ReadConvertedProject(const QString& fileName, const std::vector<TConverterFunction>& chain,
                          TLoadedProject& project, const TBitmap32* placeholder, const QString& appDir,
                          std::vector<uint8_t>& converted);

}  // namespace qv
