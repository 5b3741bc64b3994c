#include "LiberaAoFundo.h"

TLiberaAoFundo &TLiberaAoFundo::Unica()
{
    static TLiberaAoFundo l;
    return l;
}

TLiberaAoFundo::~TLiberaAoFundo()
{
    {
        std::lock_guard<std::mutex> l(m_guarda);
        m_fim = true;
    }
    m_avisa.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void TLiberaAoFundo::Poe(std::shared_ptr<void> coisa)
{
    std::unique_lock<std::mutex> l(m_guarda);
    if (!m_thread.joinable() && !m_fim) {
        try {
            m_thread = std::thread([this] { Trabalha(); });
        } catch (...) {
            l.unlock();
            coisa.reset();
            return;
        }
    }
    m_fila.push_back(std::move(coisa));
    l.unlock();
    m_avisa.notify_one();
}

void TLiberaAoFundo::Trabalha()
{
    std::unique_lock<std::mutex> l(m_guarda);
    for (;;) {
        m_avisa.wait(l, [this] { return m_fim || !m_fila.empty(); });
        if (m_fila.empty())
            return;
        std::shared_ptr<void> coisa = std::move(m_fila.front());
        m_fila.pop_front();
        l.unlock();
        coisa.reset();
        l.lock();
    }
}
