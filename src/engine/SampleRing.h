#pragma once
// The ring between two stages of a job: interleaved samples as the encoder takes them (floats in
// the 16-bit range, EncoderSample), with the waits of both sides. A side that finds too few
// samples, or too little room, sleeps on the ring's condition until the other side has moved
// far enough, or until a short poll interval has passed (the stage then looks at its job's
// stop flags again). A producer that waits for room is woken only once a quarter of the ring
// is free, so that a full ring does not wake it for every block the consumer takes.
//
// Threads: one producer (Put, WaitForRoom) and one consumer (Take, WaitForSamples), as in
// RingBuffer; Wake from any thread. Reset only while no thread uses the ring.

#include "RingBuffer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class SampleRing {
public:
    // How long a side sleeps before it looks at its job's flags again, when nothing woke it.
    static constexpr std::chrono::milliseconds kPoll{10};

    explicit SampleRing(std::uint32_t capacity) : m_ring(capacity) {}
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    std::uint32_t Capacity() const { return m_ring.Capacity(); }
    std::uint32_t Available() const { return m_ring.Available(); }
    std::uint32_t FreeSpace() const { return m_ring.FreeSpace(); }

    // Producer: stores up to n samples (RingBuffer::Write) and wakes a consumer that waits.
    std::uint32_t Put(const float* samples, std::uint32_t n)
    {
        const std::uint32_t stored = m_ring.Write(samples, n);
        Wake();
        return stored;
    }

    // Consumer: takes up to n samples (RingBuffer::Read) and wakes a producer that waits, once
    // the room it waits for is there.
    std::uint32_t Take(float* samples, std::uint32_t n)
    {
        const std::uint32_t taken = m_ring.Read(samples, n);
        if (Capacity() - 1 - m_ring.Available() >= RoomWatermark(0))
            Wake();
        return taken;
    }

    // Producer: true when n samples fit; otherwise sleeps until a quarter of the ring (at least
    // n) is free, or kPoll has passed, and says whether they fit now.
    bool WaitForRoom(std::uint32_t n)
    {
        if (m_ring.FreeSpace() >= n)
            return true;
        const std::uint32_t room = RoomWatermark(n);
        return Wait([&] { return m_ring.FreeSpace() >= room; });
    }

    // Consumer: true when n samples are there or `producing` (the producer's running flag) is
    // clear; otherwise sleeps until one of them holds, or kPoll has passed, and says whether
    // one holds now. The producer clears its flag after its last Put and then calls Wake.
    template <typename Flag>
    bool WaitForSamples(std::uint32_t n, const Flag& producing)
    {
        const auto ready = [&] { return m_ring.Available() >= n || !producing(); };
        return ready() || Wait(ready);
    }

    // Wakes whichever side waits: after a producer's end, and when the job fails.
    void Wake()
    {
        // Pairs with the waiter's fence: either the waiter sees the position just published, or
        // this sees the waiter and takes the lock, which the waiter holds while it decides.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (m_waiters.load(std::memory_order_relaxed) == 0)
            return;
        {
            const std::lock_guard lock(m_mutex);
        }
        m_condition.notify_all();
    }

    // Empties the ring. Only while neither side is running.
    void Reset() { m_ring.Reset(); }

private:
    std::uint32_t RoomWatermark(std::uint32_t n) const { return std::max(n, Capacity() / 4); }

    template <typename Ready>
    bool Wait(const Ready& ready)
    {
        m_waiters.fetch_add(1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        bool result;
        {
            std::unique_lock lock(m_mutex);
            result = m_condition.wait_for(lock, kPoll, ready);
        }
        m_waiters.fetch_sub(1, std::memory_order_relaxed);
        return result;
    }

    RingBuffer<float, 1> m_ring;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::atomic<int> m_waiters{0};
};
