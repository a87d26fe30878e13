#pragma once
// Makes writes fail for real, also for root: while it lives, no file may grow
// past the given size (the write fails with EFBIG instead of a signal).

#include <csignal>
#include <sys/resource.h>

class LimiteDeArchivo {
public:
    explicit LimiteDeArchivo(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &antes_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = antes_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~LimiteDeArchivo()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteDeArchivo(const LimiteDeArchivo&) = delete;
    LimiteDeArchivo& operator=(const LimiteDeArchivo&) = delete;

private:
    rlimit antes_{};
    void (*senal_)(int) = nullptr;
};
