#pragma once
// Frees what it is handed on a thread of its own, one thing after another:
// a year's hundreds of thousands of rows and their pages take a good part
// of a second to free, which the clerk would wait for when the preview
// closes. The program waits for it as it ends.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

class TLiberaAoFundo {
public:
    static TLiberaAoFundo &Unica();
    // Frees `coisa` over there; here when no thread can be had.
    template <class T>
    static void Entrega(T &&coisa)
    {
        Unica().Poe(std::make_shared<std::decay_t<T>>(std::forward<T>(coisa)));
    }
    ~TLiberaAoFundo();

private:
    TLiberaAoFundo() = default;
    void Poe(std::shared_ptr<void> coisa);
    void Trabalha();
    std::mutex m_guarda;
    std::condition_variable m_avisa;
    std::deque<std::shared_ptr<void>> m_fila;
    bool m_fim = false;
    std::thread m_thread;
};
