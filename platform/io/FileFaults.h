// Test seam of the file layer: makes a chosen step of file access fail, so tests can show
// that an interrupted write never damages the old file. Not used by the game itself.
#pragma once

namespace eng
{

enum class FileStep
{
    Open,     // opening a file for reading or creating the temporary file
    Read,     // reading an opened file
    Write,    // writing fails outright
    DiskFull, // part of the data is written, then the disk is full (ENOSPC)
    Flush,    // flushing the stream's buffer
    Sync,     // fsync of the file
    Close,    // closing the file
    Rename,   // renaming a file (the atomic replace, and moving a file aside)
    SyncDir,  // fsync of the folder after the rename
    Remove,   // deleting a file
};

const char* FileStepName(FileStep step);

struct FileFaults
{
    FileStep step = FileStep::Open;
    int skip = 0;   // how many times the step succeeds before it starts failing
    int times = -1; // how many times it then fails; -1 = every time while the scope lives
};

// Arms a fault for its lifetime; the previous fault (if any) comes back when it ends.
class FileFaultScope
{
  public:
    explicit FileFaultScope(FileFaults faults);
    explicit FileFaultScope(FileStep step) : FileFaultScope(FileFaults{.step = step}) {}
    ~FileFaultScope();
    FileFaultScope(const FileFaultScope&) = delete;
    FileFaultScope& operator=(const FileFaultScope&) = delete;

    // How many times the armed step has failed so far.
    int Failures() const;

  private:
    FileFaults m_previous{};
    bool m_hadPrevious = false;
    int m_previousFailures = 0;
};

namespace detail
{
// Called by the file layer before each step; true means "fail this one".
bool ShouldFail(FileStep step);
} // namespace detail

} // namespace eng
