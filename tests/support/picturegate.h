#ifndef TESTKIT_PICTUREGATE_H
#define TESTKIT_PICTUREGATE_H

#include "picturework.h"

#include <QAtomicInt>
#include <QSemaphore>

#include <memory>

namespace TestKit {

// Holds the picture works that start while it lives on their picture thread,
// before their decode, until release(); the first `holding` of them, every
// one for -1. entered() tells how many are held or were. Gone, it lets every
// held work go on and holds no more.
class PictureGate
{
public:
    explicit PictureGate(int holding = -1)
        : m_state(std::make_shared<State>())
    {
        m_state->holding.storeRelease(holding);
        const std::shared_ptr<State> state = m_state;
        ZORVA::Print::setPictureWorkGateForTesting([state] {
            const int number = state->entered.fetchAndAddOrdered(1);
            const int holding = state->holding.loadAcquire();
            // Never for ever: a road that waits for its picture fails its
            // test rather than hanging it.
            if (holding < 0 || number < holding)
                state->open.tryAcquire(1, TestKit::kWorkWaitMs);
        });
    }
    ~PictureGate()
    {
        ZORVA::Print::setPictureWorkGateForTesting({});
        release();
    }
    PictureGate(const PictureGate&) = delete;
    PictureGate& operator=(const PictureGate&) = delete;

    int entered() const { return m_state->entered.loadAcquire(); }
    // Lets the works held so far go on, and any that come after.
    void release()
    {
        m_state->holding.storeRelease(0);
        m_state->open.release(1 << 20);
    }

private:
    struct State
    {
        QAtomicInt entered{0};
        QAtomicInt holding{0};
        QSemaphore open;
    };
    std::shared_ptr<State> m_state;
};

} // namespace TestKit

#endif
