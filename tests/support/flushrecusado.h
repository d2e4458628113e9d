#pragma once
#include <QStringList>

// While one lives, the disk refuses with `erro` the flush (fsync, fdatasync) of
// each file or folder whose path matches one of `padroes` (as fnmatch, "*" crossing '/'),
// as a network folder tells of a full disk only when data is flushed: the writes
// before go through, and so does every other flush. Works in a test function run
// again in a child process that stands in for those calls
// (ContinuarComFlushRecusavel); ok() is false elsewhere.
class FlushRecusado
{
public:
    FlushRecusado(const QStringList &padroes, int erro);
    ~FlushRecusado();
    FlushRecusado(const FlushRecusado &) = delete;
    FlushRecusado &operator=(const FlushRecusado &) = delete;

    bool ok() const;
};

// As ContinuarNoFilho (support/processofilho.h), the child started with the
// library that refuses those flushes.
bool ContinuarComFlushRecusavel();
