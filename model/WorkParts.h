#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// Long passes over a large circuit's records, split into consecutive parts that run side by
// side on the machine's processors. Each part walks its records in list order and keeps its
// findings apart; put together part after part, they are what one walk in order would give.

// How many parts to make of `count` records when a part should have at least `leastPerPart`
// of them (a thread costs some tens of microseconds): 1 for a small circuit, never more than
// the processors, nor than the limit set by LimitWorkParts.
int WorkPartsFor(std::size_t count, std::size_t leastPerPart);
// The most parts WorkPartsFor gives, whatever the processors, or 0 for as many as there are
// processors (up to eight): for tests and benchmarks that compare a split pass with one walk.
void LimitWorkParts(int most);

// The first record of part `part` of `parts` over `count` records; part `parts` begins at
// `count`.
inline std::size_t WorkPartBegin(std::size_t count, int parts, int part) {
    return count * std::size_t(part) / std::size_t(parts);
}

// Runs work(part) for each part from 0 to parts - 1 and returns once all are done: part 0 in
// the calling thread, each other in a thread of its own, or in the calling thread when no
// thread can be had. What a part throws is thrown again here once every part is over (the
// lowest part's).
template <class Work> void RunWorkParts(int parts, Work work) {
    if (parts <= 0) {
        return;
    }
    std::vector<std::exception_ptr> failures(std::size_t(parts), nullptr);
    const auto run = [&](int part) {
        try {
            work(part);
        } catch (...) {
            failures[std::size_t(part)] = std::current_exception();
        }
    };
    // Room for every thread first: once one runs, nothing here may throw before it is joined.
    std::vector<std::thread> threads;
    try {
        threads.reserve(std::size_t(parts - 1));
    } catch (...) {
    }
    int inThreads = 1; // parts 1 up to this one run in threads of their own
    while (inThreads < parts && threads.size() < threads.capacity()) {
        try {
            threads.emplace_back(run, inThreads);
        } catch (...) {
            break;
        }
        ++inThreads;
    }
    run(0);
    for (int part = inThreads; part < parts; ++part) {
        run(part);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

// Runs work(begin, end, chunk) over the consecutive chunks of `chunkSize` records (the last one
// shorter) that cover the records from 0 to `count`, on as many threads as WorkPartsFor gives
// for chunks of that size; each thread takes the next chunk not yet taken, so that chunks of
// slower records hold up no other thread. Returns once every chunk is done.
template <class Work> void RunWorkChunks(std::size_t count, std::size_t chunkSize, Work work) {
    if (count == 0) {
        return;
    }
    const std::size_t chunks = (count + chunkSize - 1) / chunkSize;
    std::atomic<std::size_t> next{0};
    RunWorkParts(WorkPartsFor(count, chunkSize), [&](int) {
        for (std::size_t chunk = next.fetch_add(1); chunk < chunks; chunk = next.fetch_add(1)) {
            work(chunk * chunkSize, std::min(count, (chunk + 1) * chunkSize), chunk);
        }
    });
}
