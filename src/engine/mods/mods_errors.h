// The error kinds of mod installation; the mod screen and the command line
// tell them apart by class (content that cannot be installed is the user's
// to fix, a storage failure is not).
#pragma once

#include "common/error.h"

namespace veldrun::mods {

// The picked content itself cannot be installed (unsafe or colliding paths,
// reserved names, bad sizes, no files).
VELDRUN_DEFINE_ERROR(ContentRefusedError, Error, "");
// The input is not an acceptable archive.
VELDRUN_DEFINE_ERROR(InvalidArchiveError, ContentRefusedError, "");
// An archive could be read but not extracted.
VELDRUN_DEFINE_ERROR(ArchiveExtractionError, ContentRefusedError, "");
// A catalogue archive that holds no mod, or a broken "modbw.ini".
VELDRUN_DEFINE_ERROR(BadModArchiveError, ContentRefusedError, "");
// A mod of that id is installed already.
VELDRUN_DEFINE_ERROR(DuplicateModError, ContentRefusedError, "");
// The storage cannot move folders; installs then commit by copying.
VELDRUN_DEFINE_ERROR(MoveUnavailableError, Error, "Directory move is unavailable");
// A mod metadata section (modbw.ini, a catalogue entry) that cannot be used.
VELDRUN_DEFINE_ERROR(ModMetaError, Error, "");
// A catalogue download that failed or was refused.
VELDRUN_DEFINE_ERROR(ModDownloadError, Error, "Download failed.");
// Another installation holds the mods folder.
VELDRUN_DEFINE_ERROR(InstallBusyError, Error, "Another mod installation is in progress");

}  // namespace veldrun::mods
