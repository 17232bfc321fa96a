#pragma once

// Placeholder: the archive that reads and writes the saved-view bytes.
class CArchive {};
