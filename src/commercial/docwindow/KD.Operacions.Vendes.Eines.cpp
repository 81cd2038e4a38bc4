/*
 * Turns the text of a comment editor into grid rows and back, and works on typed rates as text.
 * BlocComentari gathers the adjacent rows without a code into one block; PlaComentari compares the
 * edited text with that block and returns a plan of row changes, touching no grid itself. The rate
 * functions read fields through LlegeixTipus and write them through TextTipus. Nothing is shared
 * between calls.
 */
#include "KD.Operacions.Vendes.Eines.h"

#include "Z72.Util.Text.h"

#include <cstdlib>

namespace kdvecl {

tKDBlocComentari BlocComentari(const QStringList& parCodis, const QStringList& parDescripcions, int parFila,
                               const QString& parTextActiu, int parPosCursor)
{
    tKDBlocComentari b;
    const int n = int(parCodis.size());
    auto senseCodi = [&](int f) { return f >= 0 && f < n && parCodis.at(f).trimmed().isEmpty(); };
    if (parFila < 0 || parFila >= n) {
        // With no valid row the block is empty and sits past the end: for 5 rows Dalt is 5 and
        // Baix 4, so Files() is 0 and new lines are inserted at 5.
        b.Dalt = std::max(0, n);
        b.Baix = b.Dalt - 1;
        return b;
    }
    if (!senseCodi(parFila)) {
        // An article row keeps its own description: the block is the comment rows below it.
        b.Dalt = parFila + 1;
        b.Baix = parFila;
        while (senseCodi(b.Baix + 1))
            ++b.Baix;
        for (int f = b.Dalt; f <= b.Baix; ++f)
            b.Linies << parDescripcions.value(f);
        return b;
    }
    b.Dalt = b.Baix = parFila;
    b.PosCursor = parPosCursor;
    while (senseCodi(b.Dalt - 1)) {
        --b.Dalt;
        // The 2 stands for the line break between rows, so the caret counts on a text joined with
        // "\r\n".
        b.PosCursor += int(parDescripcions.value(b.Dalt).size()) + 2;
    }
    while (senseCodi(b.Baix + 1))
        ++b.Baix;
    for (int f = b.Dalt; f <= b.Baix; ++f) {
        if (f == parFila) {
            b.Linies << parTextActiu;
            b.LiniaMemo = f - b.Dalt + 1;
        } else {
            b.Linies << parDescripcions.value(f);
        }
    }
    return b;
}

QString NetejaLiniaComentari(const QString& parLinia)
{
    QString s;
    s.reserve(parLinia.size());
    for (const QChar c : parLinia)
        if (c.unicode() >= 32)
            s += c;
    return s;
}

tKDPlaComentari PlaComentari(const tKDBlocComentari& parBloc, const QString& parText, int parNombreFiles)
{
    tKDPlaComentari p;
    QString text = parText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList linies = text.split(u'\n');
    // An empty text on an empty block adds nothing.
    if (parBloc.Files() == 0 && text.isEmpty())
        linies.clear();
    // With a block on rows 3 and 4 and three lines of text, d is 1: one row goes in at 5 and
    // FilaActual is 6. An emptied text still splits into one empty line, so a block that had rows
    // keeps one.
    const int d = int(linies.size()) - parBloc.Files();
    if (d > 0) {
        p.Inserir = d;
        p.PosicioInsercio = parBloc.Baix + 1;
    } else if (d < 0) {
        p.Esborrar = -d;
    }
    for (const QString& l : linies)
        p.Descripcions << NetejaLiniaComentari(l);
    const int files = parNombreFiles + d;
    p.FilaActual = parBloc.Dalt + int(linies.size());
    p.AfegeixFilaFinal = p.FilaActual >= files;
    return p;
}

bool MostraIRPFTipus(bool parDocument, const QString& parSerie, Money parRetencioPart, Money parIRPF)
{
    return parDocument && (!parIRPF.isZero() || (parSerie.trimmed() != QLatin1String("_") && !parRetencioPart.isZero()));
}

bool BotonsCanviTipusVisibles(int parExercici) { return parExercici == 2010 || parExercici == 2012; }

std::array<QString, 2> PercentatgesBotoCanvi(int parExercici, bool parNous)
{
    if (parExercici == 2010)
        return parNous ? std::array<QString, 2>{QStringLiteral("18%"), QStringLiteral("8%")}
                       : std::array<QString, 2>{QStringLiteral("16%"), QStringLiteral("7%")};
    if (parExercici == 2012)
        return parNous ? std::array<QString, 2>{QStringLiteral("21%"), QStringLiteral("10%")}
                       : std::array<QString, 2>{QStringLiteral("18%"), QStringLiteral("8%")};
    return {};
}

QString TextTipus(Money parTipus)
{
    const qint64 u = parTipus.units();
    // The sign is written apart because the whole part of a rate such as -0.5 is 0 and would lose
    // it.
    QString s = (u < 0 ? QStringLiteral("-") : QString()) + QString::number(std::abs(u) / 10000);
    const qint64 resta = std::abs(u) % 10000;
    if (resta != 0) {
        // The remainder is padded to four digits before trailing zeros go: 52000 units give 5 and
        // "2000", hence "5,2", while 500 units give "0500", hence "0,05".
        QString dec = QStringLiteral("%1").arg(resta, 4, 10, QLatin1Char('0'));
        while (dec.endsWith(u'0'))
            dec.chop(1);
        s += u',' + dec;
    }
    return s;
}

bool LlegeixTipus(const QString& parText, Money& parTipus)
{
    QString t = parText.trimmed();
    if (t.isEmpty()) {
        parTipus = Money();
        return true;
    }
    t.replace(u',', u'.');
    bool ok = false;
    // The double only checks the syntax; the value is taken from the text. On failure parTipus
    // keeps what it had.
    t.toDouble(&ok);
    if (!ok)
        return false;
    parTipus = TextAMonedaAmbPunt(t);
    return true;
}

void CanviaTipusAny(int parExercici, bool parNous, std::array<QString, 3>& parIva, std::array<QString, 3>& parRe)
{
    struct Canvi {
        double de, a;
    };
    auto aplica = [](std::array<QString, 3>& camps, Canvi c) {
        const Money de = Money::fromDouble(c.de);
        for (QString& camp : camps) {
            Money v;
            // A blank field reads as zero, so it is excluded explicitly and stays blank.
            if (LlegeixTipus(camp, v) && !camp.trimmed().isEmpty() && v == de)
                camp = TextTipus(Money::fromDouble(c.a));
        }
    };
    Canvi iva1{}, iva2{}, re1{}, re2{};
    if (parExercici == 2010) {
        iva1 = parNous ? Canvi{16, 18} : Canvi{18, 16};
        iva2 = parNous ? Canvi{7, 8} : Canvi{8, 7};
        // Equal sides leave the 2010 surcharge unchanged in value, though a field typed "4,00" is
        // rewritten as "4".
        re1 = {4, 4};
        re2 = {1, 1};
    } else if (parExercici == 2012) {
        iva1 = parNous ? Canvi{18, 21} : Canvi{21, 18};
        iva2 = parNous ? Canvi{8, 10} : Canvi{10, 8};
        re1 = parNous ? Canvi{4, 5.2} : Canvi{5.2, 4};
        re2 = parNous ? Canvi{1, 1.4} : Canvi{1.4, 1};
    } else {
        return;
    }
    // The passes don't chain, as no result of the first is a source of the second: with the new
    // 2012 rates 18 becomes 21 and 8 becomes 10.
    aplica(parIva, iva1);
    aplica(parIva, iva2);
    aplica(parRe, re1);
    aplica(parRe, re2);
}

int TipusForaDeRang(const QStringList& parTextos)
{
    for (int i = 0; i < parTextos.size(); ++i) {
        Money v;
        // Both limits are accepted, and a blank text passes as 0.
        if (!LlegeixTipus(parTextos.at(i), v) || v < Money() || v > Money::fromInteger(100))
            return i;
    }
    return -1;
}

}  // namespace kdvecl
