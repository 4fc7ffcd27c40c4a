#pragma once
// A file this thread can read but not open for writing, and a folder that
// takes no new name, for as long as the object lives. The write permission
// is taken away, and so is the calling thread's capability to override
// permissions, which root holds in most places: lowering a capability needs
// none, so this holds for root with or without capabilities and for any
// other user. The code under test must run on the thread that made the
// object; Ok() tells whether the refusal holds (a test asserts it).

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>

// Lowers the calling thread's permission override while it lives.
class TNoPermissionOverride {
public:
    TNoPermissionOverride()
    {
        if (!Get() || !(FCaps[0].effective & Bit))
            return;
        FCaps[0].effective &= ~Bit;
        FLowered = Set();
    }
    ~TNoPermissionOverride()
    {
        if (FLowered) {
            FCaps[0].effective |= Bit;
            Set();
        }
    }
    TNoPermissionOverride(const TNoPermissionOverride &) = delete;
    TNoPermissionOverride &operator=(const TNoPermissionOverride &) = delete;

private:
    static constexpr __u32 Bit = CAP_TO_MASK(CAP_DAC_OVERRIDE);
    // Thread id 0: the calling thread, not the whole process.
    bool Get() { return ::syscall(SYS_capget, &FHeader, FCaps) == 0; }
    bool Set() { return ::syscall(SYS_capset, &FHeader, FCaps) == 0; }

    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FCaps[_LINUX_CAPABILITY_U32S_3] = {};
    bool FLowered = false;
};

class TReadOnlyFile {
public:
    explicit TReadOnlyFile(std::string Path) : FPath(std::move(Path))
    {
        ::chmod(FPath.c_str(), 0444);
        FOk = !Opens(O_WRONLY) && errno == EACCES && Opens(O_RDONLY);
    }
    ~TReadOnlyFile() { ::chmod(FPath.c_str(), 0644); }
    TReadOnlyFile(const TReadOnlyFile &) = delete;
    TReadOnlyFile &operator=(const TReadOnlyFile &) = delete;

    bool Ok() const { return FOk; }
    const std::string &Path() const { return FPath; }

private:
    bool Opens(int Flags) const
    {
        const int fd = ::open(FPath.c_str(), Flags | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }

    std::string FPath;
    TNoPermissionOverride FNoOverride;
    bool FOk = false;
};

// The folder's own files stay writable.
class TSealedFolder {
public:
    explicit TSealedFolder(std::string Path) : FPath(std::move(Path))
    {
        ::chmod(FPath.c_str(), 0555);
        const std::string probe = FPath + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
        FOk = fd < 0 && errno == EACCES;
    }
    ~TSealedFolder() { ::chmod(FPath.c_str(), 0755); }
    TSealedFolder(const TSealedFolder &) = delete;
    TSealedFolder &operator=(const TSealedFolder &) = delete;

    bool Ok() const { return FOk; }

private:
    std::string FPath;
    TNoPermissionOverride FNoOverride;
    bool FOk = false;
};
