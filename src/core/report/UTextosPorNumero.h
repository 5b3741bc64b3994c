#pragma once
// Texts a report keeps for one rendering by a number that stands for them
// (a client's printed name by its code, an amount's text by its value), so
// that a long report writes and measures each once. A look-up reads one
// slot, key and text side by side; a hash of nodes reads a bucket and then
// its entry, two trips to memory per row and column on a year's report.

#include <QString>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

class TTextosPorNumero {
public:
    // The text kept for `chave`, or null.
    const QString *Procura(qint64 chave) const
    {
        if (chave == Livre)
            return m_temLivre ? &m_textoLivre : nullptr;
        if (m_entradas.empty())
            return nullptr;
        for (size_t i = Lugar(chave);; i = (i + 1) & m_mascara) {
            const TEntrada &e = m_entradas[i];
            if (e.Chave == chave)
                return &e.Texto;
            if (e.Chave == Livre)
                return nullptr;
        }
    }
    // Keeps `texto` for `chave`, in place of any text kept for it before.
    void Guarda(qint64 chave, QString texto)
    {
        if (chave == Livre) {
            m_quantos += m_temLivre ? 0 : 1;
            m_temLivre = true;
            m_textoLivre = std::move(texto);
            return;
        }
        // Grown at 5/8 full: a search then stops at a free slot soon.
        if ((m_quantos + 1) * 8 > m_entradas.size() * 5)
            Cresce();
        size_t i = Lugar(chave);
        while (m_entradas[i].Chave != Livre && m_entradas[i].Chave != chave)
            i = (i + 1) & m_mascara;
        if (m_entradas[i].Chave == Livre) {
            m_entradas[i].Chave = chave;
            ++m_quantos;
        }
        m_entradas[i].Texto = std::move(texto);
    }
    qsizetype Quantos() const { return qsizetype(m_quantos); }
    void Limpa()
    {
        std::vector<TEntrada>().swap(m_entradas);
        m_mascara = 0;
        m_quantos = 0;
        m_temLivre = false;
        m_textoLivre = QString();
    }

private:
    // The key of a free slot; a text kept under this very number lies apart.
    static constexpr qint64 Livre = std::numeric_limits<qint64>::min();
    struct TEntrada {
        qint64 Chave = Livre;
        QString Texto;
    };
    size_t Lugar(qint64 chave) const
    {
        // Codes and amounts run in steps: the high bits of the product
        // spread them over the table.
        const quint64 h = quint64(chave) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 32 ^ h) & m_mascara;
    }
    void Cresce()
    {
        std::vector<TEntrada> antigas;
        antigas.swap(m_entradas);
        const size_t tamanho = antigas.empty() ? 64 : antigas.size() * 2;
        m_entradas.resize(tamanho);
        m_mascara = tamanho - 1;
        for (TEntrada &e : antigas) {
            if (e.Chave == Livre)
                continue;
            size_t i = Lugar(e.Chave);
            while (m_entradas[i].Chave != Livre)
                i = (i + 1) & m_mascara;
            m_entradas[i].Chave = e.Chave;
            m_entradas[i].Texto = std::move(e.Texto);
        }
    }
    std::vector<TEntrada> m_entradas;
    size_t m_mascara = 0;
    size_t m_quantos = 0;
    bool m_temLivre = false;
    QString m_textoLivre;
};
