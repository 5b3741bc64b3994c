/*
 * Moves the cost of destroying large data off the calling thread. Rows or other shared objects go
 * into a queue, and a single worker thread takes them out and drops its reference, which frees
 * them if it was the last. The queue, the end flag and the start of the thread share one mutex,
 * and destructors of queued things run outside it.
 */
#include "data/DataSet.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
// One thread that frees, one thing after another, what it is handed; the
// program waits for it as it ends.
class TLiberador {
public:
    static TLiberador &Unico()
    {
        static TLiberador l;
        return l;
    }
    void Poe(std::shared_ptr<const void> coisa)
    {
        std::unique_lock<std::mutex> l(m_guarda);
        // The thread starts with the first thing handed over; testing under the lock keeps two
        // callers from starting two.
        if (!m_thread.joinable() && !m_fim) {
            try {
                m_thread = std::thread([this] { Trabalha(); });
            } catch (...) {
                l.unlock();
                coisa.reset();  // no thread: freed here
                return;
            }
        }
        if (m_fim) {
            l.unlock();
            coisa.reset();
            return;
        }
        m_fila.push_back(std::move(coisa));
        l.unlock();
        m_avisa.notify_one();
    }
    ~TLiberador()
    {
        {
            // The flag is set under the mutex so the worker cannot miss it between its test and
            // its wait.
            std::lock_guard<std::mutex> l(m_guarda);
            m_fim = true;
        }
        m_avisa.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Trabalha()
    {
        std::unique_lock<std::mutex> l(m_guarda);
        for (;;) {
            m_avisa.wait(l, [this] { return m_fim || !m_fila.empty(); });
            // Reached with an empty queue only at the end, so what was queued is still freed
            // before the thread stops.
            if (m_fila.empty())
                return;
            std::shared_ptr<const void> coisa = std::move(m_fila.front());
            m_fila.pop_front();
            l.unlock();
            coisa.reset();
            l.lock();
        }
    }
    std::mutex m_guarda;
    std::condition_variable m_avisa;
    std::deque<std::shared_ptr<const void>> m_fila;
    std::thread m_thread;
    bool m_fim = false;
};
} // namespace

void LiberaAoFundo(std::shared_ptr<const void> coisa)
{
    if (coisa)
        TLiberador::Unico().Poe(std::move(coisa));
}

void TDataSet::LiberaLinhas(QVector<Registro> &&linhas)
{
    if (LinhasLiberadasAoFundo && !linhas.isEmpty()) {
        LiberaAoFundo(std::move(linhas));
        return;
    }
    // Takes the rows over and frees them on return, on this thread.
    QVector<Registro> fora = std::move(linhas);
}
