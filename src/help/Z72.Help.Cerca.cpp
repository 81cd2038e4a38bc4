#include "Z72.Help.Cerca.h"

#include "Z72.Help.Magatzem.h"

bool TreuParaula(QString& parLlista, QString& parParaula)
{
    parLlista = parLlista.trimmed();
    const qsizetype blanc = parLlista.indexOf(u' ');
    if (blanc < 0) {
        parParaula = parLlista;
        parLlista.clear();
    } else {
        parParaula = parLlista.left(blanc);
        parLlista = parLlista.mid(blanc + 1);
    }
    return !parParaula.isEmpty();
}

bool BuscaParaulaIndex(const QByteArray& parIndex, const QString& parParaula, QStringList& parResultats)
{
    parResultats.clear();
    const QString buscada = parParaula.toUpper();
    tZ72LectorLinies lector(parIndex);
    QString linia;
    bool trobada = false;
    while (lector.LlegeixLiniaAjuda(linia)) {
        QString senseBlancs = linia;
        senseBlancs.remove(u' ');
        if (senseBlancs.contains(QLatin1String("dictwords=["))) {
            linia = linia.mid(linia.indexOf(u'[') + 1);
            trobada = true;
            break;
        }
    }
    if (!trobada)
        return false;
    // The rest of the opening line is the first line of the list; when it is empty the list
    // starts on the next line.
    if (linia.trimmed().isEmpty() && !lector.LlegeixLiniaAjuda(linia))
        return false;
    while (true) {
        bool darrera = false;
        const qsizetype tanca = linia.indexOf(u']');
        if (tanca >= 0) {
            linia.truncate(tanca);
            darrera = true;
        }
        linia.remove(u'"');
        linia.remove(u',');
        QString paraula;
        if (!TreuParaula(linia, paraula))
            break;
        if (paraula.toUpper() == buscada) {
            QString pagina, segon;
            while (TreuParaula(linia, pagina)) {
                parResultats.append(pagina);
                TreuParaula(linia, segon);
            }
        }
        if (darrera || !lector.LlegeixLiniaAjuda(linia))
            break;
    }
    return !parResultats.isEmpty();
}

namespace {

// The text in double quotes after the next quote followed by a comma: skips the quote, the comma
// and one more character, then reads to the next double quote.
QString seguentCamp(const QString& parLinia, qsizetype& parPos)
{
    const qsizetype q = parLinia.indexOf(QLatin1String("\","), parPos);
    if (q < 0) {
        parPos = parLinia.size();
        return QString();
    }
    const qsizetype inici = q + 3;
    const qsizetype fi = parLinia.indexOf(u'"', inici);
    parPos = fi < 0 ? parLinia.size() : fi;
    return parLinia.mid(inici, fi < 0 ? -1 : fi - inici);
}

}  // namespace

QString PaginaResultatsCerca(const QByteArray& parPageInfo, const QString& parParaula, const QStringList& parResultats)
{
    const QString buscada = parParaula.toUpper();
    tZ72LectorLinies lector(parPageInfo);
    QString linia;
    bool trobada = false;
    while (lector.LlegeixLiniaAjuda(linia)) {
        const qsizetype p = linia.indexOf(QLatin1String("pagedata"));
        if (p < 0)
            continue;
        const qsizetype claudator = linia.indexOf(u'[', p);
        linia = claudator < 0 ? QString() : linia.mid(claudator + 1);
        trobada = true;
        break;
    }
    QStringList entrades;
    if (trobada) {
        int numLinia = 0;
        bool hiHaLinies = true;
        for (const QString& r : parResultats) {
            const int pagina = EnterInicial(r);
            while (hiHaLinies && numLinia < pagina) {
                hiHaLinies = lector.LlegeixLiniaAjuda(linia);
                if (hiHaLinies)
                    ++numLinia;
            }
            if (!hiHaLinies)
                break;
            QString l = linia.trimmed();
            if (l.startsWith(QLatin1String("[\"./")))
                l = l.mid(4);
            const qsizetype finalAdreca = l.indexOf(u'"');
            const QString adreca = l.left(finalAdreca < 0 ? l.size() : finalAdreca);
            qsizetype pos = finalAdreca < 0 ? l.size() : finalAdreca;
            const QString titol = seguentCamp(l, pos);
            const QString descripcio = seguentCamp(l, pos);
            const QString html = QStringLiteral("<B><a href=\"") + adreca + QStringLiteral("\">") + titol
                                 + QStringLiteral("</a></B><BR></BR>") + descripcio + QStringLiteral("<BR></BR><BR></BR>");
            if (!buscada.isEmpty() && titol.toUpper().contains(buscada))
                entrades.prepend(html);
            else
                entrades.append(html);
        }
    }
    QString pagina = entrades.isEmpty() ? QStringLiteral("<html><head></head><body>")
                                        : QStringLiteral("<html><head></head><body><br></br>") + entrades.join(QString());
    return pagina + QStringLiteral("</body></html>");
}

int NivellIndentacio(const QString& parIndentacio)
{
    const int n = EnterInicial(parIndentacio);
    if (n >= 10 && n <= 16)
        return 1;
    if (n >= 23 && n <= 29)
        return 2;
    if (n >= 35 && n <= 41)
        return 3;
    if (n >= 48 && n <= 54)
        return 4;
    if (n >= 61 && n <= 67)
        return 5;
    return 0;
}

QStringList LlistaCapitols(const QByteArray& parContingut, const QString& parPaginaActual, QString& parClauActual)
{
    static const QStringList parts = {QStringLiteral(">I."),   QStringLiteral(">II."),  QStringLiteral(">III."),
                                      QStringLiteral(">IV."),  QStringLiteral(">V."),   QStringLiteral(">VI."),
                                      QStringLiteral(">VII."), QStringLiteral(">VIII."), QStringLiteral(">IX."),
                                      QStringLiteral(">X.")};
    const QString marcaEstil = QStringLiteral("px;\"><span style=\"");
    const QString marcaEnllac = QStringLiteral("<a href=\"idh_");
    parClauActual.clear();
    QStringList llista;
    tZ72LectorLinies lector(parContingut);
    QString linia;
    bool dins = false;
    int part = 1;
    int nivell[6] = {0, 0, 0, 0, 0, 0};
    const auto buida = [&](int desDe) {
        for (int i = desDe; i <= 5; ++i)
            nivell[i] = 0;
    };
    while (lector.LlegeixLiniaAjuda(linia)) {
        if (!dins) {
            dins = linia == QLatin1String("<!--ZOOMRESTART-->");
            continue;
        }
        if (linia == QLatin1String("<!--ZOOMSTOP-->")) {
            dins = false;
            continue;
        }
        bool esPart = false;
        for (const QString& p : parts)
            if (linia.contains(p)) {
                esPart = true;
                break;
            }
        if (esPart) {
            ++part;
            buida(1);
            continue;
        }
        const qsizetype posEstil = linia.indexOf(marcaEstil);
        const qsizetype posEnllac = linia.indexOf(marcaEnllac);
        if (posEstil >= 0 && posEnllac >= 0) {
            const QString abans = linia.left(posEstil);
            const qsizetype px = abans.lastIndexOf(QLatin1String("px "));
            // The number just before the style marker, after the last "px " in front of it.
            QString indentacio = px >= 0 ? abans.mid(px + 3) : abans;
            qsizetype d = indentacio.size();
            while (d > 0 && indentacio.at(d - 1).isDigit())
                --d;
            indentacio = indentacio.mid(d);
            const QString pagina = linia.mid(posEnllac + marcaEnllac.size(), 5);
            const int n = NivellIndentacio(indentacio);
            if (n == 1) {
                ++nivell[1];
                buida(2);
            } else if (nivell[2] == 0) {
                nivell[2] = 1;
                buida(3);
            } else if (n == 2) {
                ++nivell[2];
                buida(3);
            } else if (n == 3) {
                ++nivell[3];
                buida(4);
            } else if (n == 4) {
                ++nivell[4];
                buida(5);
            } else if (n == 5) {
                ++nivell[5];
            }
            QString clau = QStringLiteral("s") + QString::number(part);
            for (int i = 1; i <= 5; ++i)
                if (nivell[i] != 0)
                    clau += u'.' + QString::number(nivell[i]);
            if (pagina == parPaginaActual)
                parClauActual = clau;
            llista.append(clau + u'-' + pagina);
            continue;
        }
        // A chapter heading without a page of its own.
        if (nivell[1] == 0)
            nivell[1] = nivell[2] + 1;
        else
            ++nivell[1];
        buida(2);
    }
    return llista;
}

QStringList PaginesCapitol(const QByteArray& parContingut, const QString& parPaginaActual)
{
    QString clauActual;
    const QStringList llista = LlistaCapitols(parContingut, parPaginaActual, clauActual);
    if (clauActual.isEmpty())
        return {};
    QString clau = clauActual;
    const qsizetype punt = clauActual.lastIndexOf(u'.');
    if (punt > 0) {
        const QString curta = clauActual.left(punt);
        for (const QString& l : llista)
            if (l.startsWith(curta + u'-')) {
                clau = curta;
                break;
            }
    }
    QStringList pagines;
    for (const QString& l : llista)
        if (l.startsWith(clau + u'-') || l.startsWith(clau + u'.'))
            pagines.append(l.mid(l.lastIndexOf(u'-') + 1));
    return pagines;
}
