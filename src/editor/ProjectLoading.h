#pragma once
// Reading a project file for the open and create-from-example commands:
// the whole file is read and checked into copies of the window's picture
// components before anything of the open banner changes.

#include "document/ProjectFile.h"

#include <QString>

#include <array>
#include <cstdint>

namespace qv {

class TMainform;

// Copies of the window's seven picture components (project-file order),
// that a file's picture streams are read into. They are made by Empty(),
// which every read of a file and every conversion starts with.
class TProjectPictureCopies {
public:
    explicit TProjectPictureCopies(TMainform& form);
    // Every copy takes its component's properties again, with a new, empty
    // picture: no picture of the open banner (nor its drawing mode, which a
    // stream leaves out when it is the default) survives into the new one.
    void Empty();
    TProjectPictures Slots();
    // Gives the copies to the window's components (the copies are spent).
    void MoveIntoForm();

private:
    TMainform& FForm;
    std::array<TImage32Holder, ProjectPictureCount> FCopies;
};

enum class TProjectFileRead { Read, Damaged, OtherVersion };

// Opens the file, reads its version and, for the current version only, the
// record (decoded and checked into data) and the pictures (into the
// copies). A file of fewer than 4 bytes is damaged; version holds the
// version of any file that has one. Raises the file error when the file
// cannot be opened.
TProjectFileRead ReadProjectFile(const QString& fileName, int32_t& version, TProjectData& data,
                                 TProjectPictureCopies& pictures);

}  // namespace qv
