/*
 * Reads a project file into copies of the window's picture components, so the open banner changes
 * only when `MoveIntoForm` is called after a successful read. `ReadProjectFile` checks the version
 * first; only for the current version does it empty the copies and read the body into them through
 * `Slots`.
 */
#include "editor/ProjectLoading.h"

#include "editor/Mainform.h"
#include "platform/system/Classes.h"

#include <QFile>

#include <utility>

namespace qv {

// The form is held by reference and must outlive this object.
TProjectPictureCopies::TProjectPictureCopies(TMainform& form) : FForm(form) {}

void TProjectPictureCopies::Empty()
{
    const std::array<TImage32Holder*, ProjectPictureCount> components = FForm.ProjectPictures();
    for (size_t i = 0; i < FCopies.size(); ++i) {
        FCopies[i] = *components[i];
        FCopies[i].Bitmap() = TBitmap32();
    }
}

TProjectPictures TProjectPictureCopies::Slots()
{
    TProjectPictures targets{};
    for (size_t i = 0; i < FCopies.size(); ++i)
        targets[i] = &FCopies[i];
    return targets;
}

void TProjectPictureCopies::MoveIntoForm()
{
    const std::array<TImage32Holder*, ProjectPictureCount> components = FForm.ProjectPictures();
    for (size_t i = 0; i < FCopies.size(); ++i)
        *components[i] = std::move(FCopies[i]);
}

TProjectFileRead ReadProjectFile(const QString& fileName, int32_t& version, TProjectData& data,
                                 TProjectPictureCopies& pictures)
{
    // Read through, not whole: the version decides first, and a current
    // file is read no further than its record and its pictures.
    TFileStream file(QFile::encodeName(fileName).toStdString(), fmOpenRead);
    if (!ReadProjectVersion(file, version))
        return TProjectFileRead::Damaged;
    // Another version returns before the copies are emptied, leaving them as they were.
    if (version != ProjectFileVersion)
        return TProjectFileRead::OtherVersion;
    pictures.Empty();
    return ReadProjectBody(file, data, pictures.Slots()) ? TProjectFileRead::Read : TProjectFileRead::Damaged;
}

}  // namespace qv
