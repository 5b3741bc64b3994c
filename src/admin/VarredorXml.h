#pragma once

// The quick reader of the spreadsheet's large parts; only the spreadsheet
// reader includes it.

#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QVarLengthArray>

#include <functional>
#include <utility>

namespace varredor_xml {

// What the readers of the large parts (the sheet and its shared texts) take
// of the XML: elements by local name with their attributes, and text.
class TAtributosXml {
public:
    // By qualified name, as QXmlStreamAttributes::value finds it.
    QStringView value(QLatin1StringView nome) const
    {
        for (const auto &[n, v] : m_itens)
            if (n == nome)
                return v;
        return {};
    }
    void Limpa() { m_itens.clear(); }
    void Poe(QStringView nome, QStringView valor) { m_itens.append({nome, valor}); }
    bool Tem(QStringView nome) const
    {
        for (const auto &i : m_itens)
            if (i.first == nome)
                return true;
        return false;
    }

private:
    QVarLengthArray<std::pair<QStringView, QStringView>, 8> m_itens;
};

struct TEventosXml {
    std::function<void(QStringView, const TAtributosXml &)> Inicio;
    std::function<void(QStringView)> Fim;
    std::function<void(QStringView)> Texto;
};

// A reader of plain well-formed UTF-8 XML as spreadsheet programs write it,
// several times quicker than QXmlStreamReader over a large sheet. Whatever it
// does not take as certain (a document type, another encoding, an unknown
// entity, a character XML forbids, tags that do not match) makes it give up,
// and the part is read again by QXmlStreamReader, which reports the fault as
// it always did. Elements are given by their local name.
class TVarredorXml {
public:
    explicit TVarredorXml(const TEventosXml &eventos) : m_ev(eventos) {}

    // Takes the next bytes; false once it gave up.
    bool Alimenta(const char *dados, qsizetype n)
    {
        if (m_desistiu)
            return false;
        m_buf.remove(0, m_pos);
        m_pos = 0;
        m_buf += m_decodificador.decode(QByteArrayView(dados, n));
        if (m_decodificador.hasError())
            return Desiste();
        return Varre() || Desiste();
    }
    // At the part's end: true when all of it was read and every element closed.
    bool Termina()
    {
        if (m_desistiu)
            return false;
        m_buf += m_decodificador.decode(QByteArrayView());
        if (m_decodificador.hasError() || !Varre())
            return false;
        for (qsizetype i = m_pos; i < m_buf.size(); ++i)
            if (!EhBranco(m_buf.at(i)))
                return false;
        return m_raizFechada && m_abertos.isEmpty();
    }

private:
    static bool EhBranco(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
    // A character XML 1.0 refuses in a document.
    static bool Proibido(char16_t c) { return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; }
    bool Desiste()
    {
        m_desistiu = true;
        return false;
    }

    // A text or an attribute value with its references replaced and its line
    // ends made "\n" (an attribute's blanks made spaces); false on what it
    // cannot take. `saida` is used only when something changes.
    static bool Decodifica(QStringView t, bool atributo, QString &saida, QStringView &resultado)
    {
        bool muda = false;
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (Proibido(u) || u == u'<')
                return false;
            if (u == u'&' || u == u'\r' || (atributo && (u == u'\t' || u == u'\n')))
                muda = true;
        }
        if (!muda) {
            resultado = t;
            return true;
        }
        saida.clear();
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t u = t[i].unicode();
            if (u == u'\r') {
                if (i + 1 < t.size() && t[i + 1] == u'\n')
                    ++i;
                saida += atributo ? u' ' : u'\n';
            } else if (atributo && (u == u'\t' || u == u'\n')) {
                saida += u' ';
            } else if (u == u'&') {
                const qsizetype fim = t.indexOf(u';', i + 1);
                if (fim < 0)
                    return false;
                const QStringView ref = t.mid(i + 1, fim - i - 1);
                if (ref == u"lt")
                    saida += u'<';
                else if (ref == u"gt")
                    saida += u'>';
                else if (ref == u"amp")
                    saida += u'&';
                else if (ref == u"quot")
                    saida += u'"';
                else if (ref == u"apos")
                    saida += u'\'';
                else if (ref.startsWith(u'#')) {
                    bool ok = false;
                    const uint cp = ref.startsWith(u"#x") ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
                    if (!ok || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp < 0x20 && Proibido(char16_t(cp)))
                        || cp == 0xFFFE || cp == 0xFFFF)
                        return false;
                    saida += QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
                } else {
                    return false;
                }
                i = fim;
            } else {
                saida += QChar(u);
            }
        }
        resultado = saida;
        return true;
    }

    static QStringView Local(QStringView nome)
    {
        const qsizetype dois = nome.lastIndexOf(u':');
        return dois < 0 ? nome : nome.mid(dois + 1);
    }
    static bool NomeValido(QStringView nome)
    {
        if (nome.isEmpty() || nome.front().isDigit() || nome.front() == u'-' || nome.front() == u'.')
            return false;
        for (const QChar c : nome)
            if (EhBranco(c) || c == u'<' || c == u'>' || c == u'/' || c == u'=' || c == u'&' || c == u'"' || c == u'\''
                || Proibido(c.unicode()))
                return false;
        return true;
    }

    // Reads the complete constructs in the buffer; false on what it cannot take.
    bool Varre()
    {
        const QStringView b(m_buf);
        while (m_pos < b.size()) {
            if (b[m_pos] != u'<') {
                const qsizetype menor = b.indexOf(u'<', m_pos);
                if (menor < 0)
                    return true;  // the text goes on in the next bytes
                if (!Texto(b.mid(m_pos, menor - m_pos)))
                    return false;
                m_pos = menor;
                continue;
            }
            if (m_pos + 1 == b.size())
                return true;
            // An element's tag, most of what a sheet holds, before the rarer forms.
            if (b[m_pos + 1] != u'!' && b[m_pos + 1] != u'?') {
                m_algum = true;
                const qsizetype fim = FimDaMarca(b, m_pos);
                if (fim == -1)
                    return true;
                if (fim < -1 || !Marca(b.mid(m_pos + 1, fim - m_pos - 1)))
                    return false;
                m_pos = fim + 1;
                continue;
            }
            if (b.size() - m_pos < 9)
                return true;
            if (b.mid(m_pos).startsWith(u"<?")) {
                const qsizetype fim = b.indexOf(u"?>", m_pos + 2);
                if (fim < 0)
                    return true;
                const QStringView pi = b.mid(m_pos + 2, fim - m_pos - 2);
                if (pi.startsWith(u"xml", Qt::CaseInsensitive) && (pi.size() == 3 || EhBranco(pi[3]))) {
                    // The declaration, only first, and only for UTF-8.
                    if (m_pos != 0 || m_algum)
                        return false;
                    const qsizetype enc = pi.indexOf(u"encoding");
                    if (enc >= 0 && !pi.mid(enc).contains(u"utf-8", Qt::CaseInsensitive))
                        return false;
                }
                m_algum = true;
                m_pos = fim + 2;
                continue;
            }
            m_algum = true;
            if (b.mid(m_pos).startsWith(u"<!--")) {
                const qsizetype fim = b.indexOf(u"-->", m_pos + 4);
                if (fim < 0)
                    return true;
                m_pos = fim + 3;
                continue;
            }
            if (b.mid(m_pos).startsWith(u"<![CDATA[")) {
                const qsizetype fim = b.indexOf(u"]]>", m_pos + 9);
                if (fim < 0)
                    return true;
                if (m_abertos.isEmpty())
                    return false;
                QString normal = b.mid(m_pos + 9, fim - m_pos - 9).toString();
                for (const QChar c : normal)
                    if (Proibido(c.unicode()))
                        return false;
                normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                normal.replace(u'\r', u'\n');
                m_ev.Texto(normal);
                m_pos = fim + 3;
                continue;
            }
            return false;  // a document type: the usual reader
        }
        return true;
    }

    // The ">" that ends the tag at `de` (quotes respected); -1 when the tag
    // goes on in the next bytes, -2 when a "<" comes first.
    static qsizetype FimDaMarca(QStringView b, qsizetype de)
    {
        QChar aspa;
        for (qsizetype i = de + 1; i < b.size(); ++i) {
            const QChar c = b[i];
            if (!aspa.isNull()) {
                if (c == aspa)
                    aspa = QChar();
            } else if (c == u'"' || c == u'\'') {
                aspa = c;
            } else if (c == u'>') {
                return i;
            } else if (c == u'<') {
                return -2;
            }
        }
        return -1;
    }

    bool Texto(QStringView t)
    {
        if (m_abertos.isEmpty()) {
            for (const QChar c : t)
                if (!EhBranco(c))
                    return false;
            return true;
        }
        QStringView r;
        if (!Decodifica(t, false, m_texto, r))
            return false;
        if (t.contains(u"]]>"))
            return false;
        m_ev.Texto(r);
        return true;
    }

    // The inside of one tag, between "<" and ">".
    bool Marca(QStringView m)
    {
        if (m.startsWith(u'/')) {
            const QStringView nome = m.mid(1).trimmed();
            if (m_abertos.isEmpty())
                return false;
            const qsizetype inicio = m_abertos.back();
            if (QStringView(m_pilha).mid(inicio) != nome)
                return false;
            m_pilha.truncate(inicio);
            m_abertos.pop_back();
            m_ev.Fim(Local(nome));
            if (m_abertos.isEmpty())
                m_raizFechada = true;
            return true;
        }
        if (m_raizFechada)
            return false;
        const bool vazio = m.endsWith(u'/');
        if (vazio)
            m.chop(1);
        qsizetype i = 0;
        while (i < m.size() && !EhBranco(m[i]))
            ++i;
        const QStringView nome = m.left(i);
        if (!NomeValido(nome))
            return false;
        m_atributos.Limpa();
        qsizetype usados = 0;
        while (i < m.size()) {
            while (i < m.size() && EhBranco(m[i]))
                ++i;
            if (i == m.size())
                break;
            const qsizetype inicioNome = i;
            while (i < m.size() && m[i] != u'=' && !EhBranco(m[i]))
                ++i;
            const QStringView nomeAtributo = m.mid(inicioNome, i - inicioNome);
            while (i < m.size() && EhBranco(m[i]))
                ++i;
            if (i == m.size() || m[i] != u'=' || !NomeValido(nomeAtributo) || m_atributos.Tem(nomeAtributo))
                return false;
            ++i;
            while (i < m.size() && EhBranco(m[i]))
                ++i;
            if (i == m.size() || (m[i] != u'"' && m[i] != u'\''))
                return false;
            const QChar aspa = m[i];
            const qsizetype fimValor = m.indexOf(aspa, i + 1);
            if (fimValor < 0)
                return false;
            QStringView valor;
            if (usados == m_valores.size())
                m_valores.append(QString());
            if (!Decodifica(m.mid(i + 1, fimValor - i - 1), true, m_valores[usados], valor))
                return false;
            if (valor.data() == m_valores[usados].constData())
                ++usados;
            m_atributos.Poe(nomeAtributo, valor);
            i = fimValor + 1;
            if (i < m.size() && !EhBranco(m[i]))
                return false;
        }
        m_abertos.append(m_pilha.size());
        m_pilha += nome;
        m_ev.Inicio(Local(nome), m_atributos);
        if (vazio) {
            m_pilha.truncate(m_abertos.back());
            m_abertos.pop_back();
            m_ev.Fim(Local(nome));
            if (m_abertos.isEmpty())
                m_raizFechada = true;
        }
        return true;
    }

    const TEventosXml &m_ev;
    QStringDecoder m_decodificador{QStringDecoder::Utf8};
    QString m_buf;
    qsizetype m_pos = 0;
    QString m_pilha;  // the open elements' names, one after the other
    QVarLengthArray<qsizetype, 16> m_abertos;  // where each begins in m_pilha
    QString m_texto;
    QVarLengthArray<QString, 4> m_valores;  // attribute values that changed
    TAtributosXml m_atributos;
    bool m_desistiu = false, m_algum = false, m_raizFechada = false;
};

} // namespace varredor_xml

