/*
 * Works out, for a column printed in a list or report, which table and which record key its value
 * refers to, so that the preview can act on it. KDHintAPreviewText screens and normalises the
 * expression, KDFontsHintAPreview gathers the rows, SQL text and table dictionary, and
 * KDReconeixHintAPreview runs an ordered chain of name rules that ends in a dictionary search.
 * Composite keys are fixed-width text, so the padding helpers that build them and the KDParts
 * functions that cut them must agree on positions. Answers travel through the taula and clau
 * references and count when the function returns true; a false return may leave them partly
 * filled.
 */
#include "KD.Defs.HintAPreview.h"

#include "KD.Calc.Schema.h"
#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QDateTime>

// ---- Text forms and row access ----

QString KDHintEsquerra(const QString& parText, int parLongitud)
{
    // Pads on the left, so the text ends up against the right edge: "45" at width 6 gives four
    // blanks and "45". Longer text keeps its first characters, so "1234567" becomes "123456".
    // Empty input gives a field of blanks, which keeps later parts of a key in position.
    const QString t = parText.trimmed();
    return t.size() >= parLongitud ? t.left(parLongitud) : QString(parLongitud - t.size(), u' ') + t;
}

QString KDHintDreta(const QString& parText, int parLongitud)
{
    // Mirror of KDHintEsquerra: the blanks go after the text. Keys use it for fields that are
    // left-aligned, such as the 25-character F_NUM_FCO.
    const QString t = parText.trimmed();
    return t.size() >= parLongitud ? t.left(parLongitud) : t + QString(parLongitud - t.size(), u' ');
}

// Accepts a null row, so the rules can test a data set that does not exist without a separate
// check.
bool KDHintTeCamp(const tKDFila* parFila, const QString& parCamp) { return parFila != nullptr && parFila->TeCamp(parCamp); }

// A null row or a missing field counts as null too. Code that must tell "absent" from "present but
// null" has to ask KDHintTeCamp first.
bool KDHintEsNul(const tKDFila* parFila, const QString& parCamp)
{
    if (!KDHintTeCamp(parFila, parCamp))
        return true;
    const QVariant v = parFila->Valor(parCamp);
    return !v.isValid() || v.isNull();
}

QString KDHintTextValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // This is the same pattern that KDHintDataText uses to read a date back from text.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    QString t = v.toString();
    // Trailing blanks are dropped from string values alone, and leading ones stay, because a
    // right-aligned number inside a key depends on them. Callers that compare with a literal
    // therefore often add trimmed().
    if (v.typeId() == QMetaType::QString) {
        qsizetype n = t.size();
        while (n > 0 && t.at(n - 1) == u' ')
            --n;
        t.truncate(n);
    }
    return t;
}

QString KDHintText(const tKDFila* parFila, const QString& parCamp)
{
    if (KDHintEsNul(parFila, parCamp))
        return {};
    return KDHintTextValor(parFila->Valor(parCamp));
}

QString KDHintDataText(const tKDFila* parFila, const QString& parCamp)
{
    if (KDHintEsNul(parFila, parCamp))
        return {};
    const QVariant v = parFila->Valor(parCamp);
    // A date can arrive as a date, a date with time, or dd/MM/yyyy text. All three end as eight
    // characters, yyyyMMdd, the width that KDPartsClauRebut expects from position 7.
    QDate d;
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    else
        d = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Text that does not parse yields an empty string, not an error and not eight blanks.
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

int KDHintNumTaula(const tZ72DefTaules* parTaules, const QString& parNom)
{
    // Without a dictionary each lookup answers -1, which callers treat as no table.
    if (parTaules == nullptr)
        return -1;
    // The result is the position in the dictionary, so it is tied to the order of that list. Case
    // is ignored and the first match is taken.
    for (size_t i = 0; i < parTaules->size(); ++i)
        if ((*parTaules)[i].Nom.compare(parNom, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Cuts a document key at fixed positions: two characters of Canal, one of Serie, then Numero and
// Part. For "C3A", "   123" and "    45" joined together, it gives C3, A, 123 and 45. A key that
// is too short leaves the later fields empty, since mid() past the end returns an empty string.
tKDClauDocument KDPartsClauDocument(const QString& parClau)
{
    tKDClauDocument c;
    c.Canal = parClau.mid(0, 2).trimmed();
    c.Serie = parClau.mid(2, 1).trimmed();
    // P3 keys carry a 25-character number, so Part starts at 3 + 25 = 28 and the key is 34 long.
    // Other keys use 6, so Part starts at 9 and the key is 15 long. ClauFacturaCapcalera writes
    // both layouts.
    if (c.Canal == QLatin1String("P3")) {
        c.Numero = parClau.mid(3, 25).trimmed();
        c.Part = parClau.mid(28, 6).trimmed();
    } else {
        c.Numero = parClau.mid(3, 6).trimmed();
        c.Part = parClau.mid(9, 6).trimmed();
    }
    return c;
}

tKDClauRebut KDPartsClauRebut(const QString& parClau)
{
    // The widths are 1 + 6 + 8 + 6 = 21 characters, in the order ClauRebut writes them, with the
    // yyyyMMdd date as the third part.
    return {parClau.mid(0, 1).trimmed(), parClau.mid(1, 6).trimmed(), parClau.mid(7, 8).trimmed(), parClau.mid(15, 6).trimmed()};
}

namespace {

using F = const tKDFila*;

// Tests presence, not content: a field that exists with a null value passes and later turns into
// blanks in the key. A null row fails as soon as one field is asked for.
bool TeTots(F f, std::initializer_list<const char*> camps)
{
    for (const char* c : camps)
        if (!KDHintTeCamp(f, QLatin1String(c)))
            return false;
    return true;
}

// Short form for the rules below; a missing field, a null value and a null row all come back as
// empty text.
QString T(F f, const char* camp) { return KDHintText(f, QLatin1String(camp)); }

// The invoice key from header fields; empty when the set lacks a field the key needs.
QString ClauFacturaCapcalera(F f)
{
    if (f == nullptr)
        return {};
    // Anything but "P" takes the customer layout, including a set with no F_CANAL at all, where
    // the text is empty.
    const QString canal = T(f, "F_CANAL").trimmed();
    if (canal != QLatin1String("P")) {
        if (!TeTots(f, {"F_SERIE", "F_NUM_FAC", "F_NUM_CLI"}))
            return {};
        return QStringLiteral("C3") + T(f, "F_SERIE").trimmed() + KDHintEsquerra(T(f, "F_NUM_FAC"), 6) + KDHintEsquerra(T(f, "F_NUM_CLI"), 6);
    }
    if (!TeTots(f, {"F_SERIE", "F_NUM_FCO", "F_NUM_PRO"}))
        return {};
    // The supplier key takes F_NUM_FCO, left-aligned in 25 characters, where the customer key
    // takes F_NUM_FAC, right-aligned in 6.
    return QStringLiteral("P3") + T(f, "F_SERIE").trimmed() + KDHintDreta(T(f, "F_NUM_FCO"), 25) + KDHintEsquerra(T(f, "F_NUM_PRO"), 6);
}

// The document key from line fields; empty when the set lacks a field the key needs.
QString ClauDocumentLinies(F f)
{
    if (f == nullptr || !TeTots(f, {"L_CANAL", "L_SERIE"}))
        return {};
    const QString canal = T(f, "L_CANAL").trimmed();
    // The branches below choose which field holds the number and which one holds the party.
    // L_NUM_DOC is the default number, and P2, C1, C2 and C4 replace it with L_NUM_ALB.
    QString numCamp = QStringLiteral("L_NUM_DOC"), partCamp;
    QString numero;
    bool ambPart = true;
    // P2 and P3 must be tested before the general 'P' branch, which would otherwise take them with
    // L_NUM_DOC as their number.
    if (canal == QLatin1String("P2")) {
        numCamp = QStringLiteral("L_NUM_ALB");
        partCamp = QStringLiteral("L_NUM_PRO");
    } else if (canal == QLatin1String("P3")) {
        partCamp = QStringLiteral("L_NUM_PRO");
        if (KDHintTeCamp(f, QStringLiteral("F_NUM_FCO"))) {
            // Clearing numCamp marks the number as already built, so the six-character step
            // further down does not overwrite the 25-character one.
            numCamp.clear();
            numero = KDHintDreta(T(f, "F_NUM_FCO"), 25);
        }
    } else if (canal.startsWith(u'P')) {
        partCamp = QStringLiteral("L_NUM_PRO");
    } else if (canal.startsWith(u'O')) {
        partCamp = QStringLiteral("L_NUM_CLI");
    } else if (canal == QLatin1String("C1") || canal == QLatin1String("C2") || canal == QLatin1String("C4")) {
        numCamp = QStringLiteral("L_NUM_ALB");
        partCamp = QStringLiteral("L_NUM_CLI");
    } else if (canal == QLatin1String("C5")) {
        partCamp = QStringLiteral("L_NUM_CLI");
    } else if (canal == QLatin1String("MA")) {
        // MA keys have no party, but six blanks still fill its place so that the length stays the
        // same.
        ambPart = false;
    } else {
        // KDHintEsNul cannot tell a missing L_NUM_CLI from a null one. This test stops a set
        // without the field from being read as a case for L_NUM_PCL.
        if (!KDHintTeCamp(f, QStringLiteral("L_NUM_CLI")))
            return {};
        partCamp = KDHintEsNul(f, QStringLiteral("L_NUM_CLI")) ? QStringLiteral("L_NUM_PCL") : QStringLiteral("L_NUM_CLI");
    }
    if (!numCamp.isEmpty()) {
        if (!KDHintTeCamp(f, numCamp))
            return {};
        numero = KDHintEsquerra(KDHintText(f, numCamp), 6);
    }
    QString part(6, u' ');
    if (ambPart) {
        if (!KDHintTeCamp(f, partCamp))
            return {};
        part = KDHintEsquerra(KDHintText(f, partCamp), 6);
    }
    return canal + T(f, "L_SERIE").trimmed() + numero + part;
}

// The receipt's invoice key; empty without the side's fields.
QString ClauFacturaRebut(F f)
{
    // The side is decided by which party field the set has, with R_NUM_CLI looked at first. If
    // both exist, the customer key is the one built.
    if (KDHintTeCamp(f, QStringLiteral("R_NUM_CLI"))) {
        if (!TeTots(f, {"R_SERIE", "R_NUM_FAC"}))
            return {};
        return QStringLiteral("C3") + T(f, "R_SERIE").trimmed() + KDHintEsquerra(T(f, "R_NUM_FAC"), 6) + KDHintEsquerra(T(f, "R_NUM_CLI"), 6);
    }
    if (KDHintTeCamp(f, QStringLiteral("R_NUM_PRO"))) {
        if (!TeTots(f, {"R_SERIE", "R_NUM_FCO"}))
            return {};
        return QStringLiteral("P3") + T(f, "R_SERIE").trimmed() + KDHintDreta(T(f, "R_NUM_FCO"), 25) + KDHintEsquerra(T(f, "R_NUM_PRO"), 6);
    }
    return {};
}

// The receipt key for a side ("C" customer, "P" supplier); empty for another side or missing fields.
QString ClauRebut(F f, const QString& parCostat)
{
    // The side selects the party field alone; number and date come from R_NUM_FAC and R_FECH_FAC
    // on both sides. A null pointer stands for an unknown side and ends in an empty key.
    const char* part = parCostat == QLatin1String("C") ? "R_NUM_CLI" : parCostat == QLatin1String("P") ? "R_NUM_PRO" : nullptr;
    if (part == nullptr || !TeTots(f, {"R_SERIE", "R_NUM_FAC", "R_FECH_FAC", part}))
        return {};
    return T(f, "R_SERIE").trimmed() + KDHintEsquerra(T(f, "R_NUM_FAC"), 6) + KDHintDataText(f, QStringLiteral("R_FECH_FAC")) +
           KDHintEsquerra(T(f, part), 6);
}

// Looks for the side in F_CANAL and then in the party fields. When F_CANAL is present its text is
// final, even if empty, and the party fields are not consulted.
QString CostatRebut(F f)
{
    if (KDHintTeCamp(f, QStringLiteral("F_CANAL")))
        return T(f, "F_CANAL").trimmed();
    if (KDHintTeCamp(f, QStringLiteral("F_NUM_CLI")))
        return QStringLiteral("C");
    if (KDHintTeCamp(f, QStringLiteral("F_NUM_PRO")))
        return QStringLiteral("P");
    return {};
}

// The receipt by the side the invoice fields give.
bool Rebut(const tKDHintAPreviewFonts& fo, F f, qint32& taula, QVariant& clau)
{
    const QString costat = CostatRebut(f);
    if (costat == QLatin1String("C"))
        taula = KDHintNumTaula(fo.Taules, QStringLiteral("KDREV"));
    else if (costat == QLatin1String("P"))
        taula = KDHintNumTaula(fo.Taules, QStringLiteral("KDREC"));
    else
        return false;
    // taula and clau are both written before the check, so a false return can still leave values
    // in them.
    const QString k = ClauRebut(f, costat);
    clau = k;
    return !k.isEmpty() && taula >= 0;
}

// The query's field as the key of table T.
bool CampQuery(const tKDHintAPreviewFonts& fo, const QString& parTaula, const QString& parCamp, qint32& taula, QVariant& clau)
{
    taula = KDHintNumTaula(fo.Taules, parTaula);
    const QString k = KDHintText(fo.Query, parCamp);
    clau = k;
    if (k.isEmpty() || taula < 0)
        return false;
    // A "0" is refused for KDART but accepted for the other tables. Callers that need a different
    // rule for zero add it themselves, as L_NUM_CLI does.
    return !(parTaula == QLatin1String("KDART") && k == QLatin1String("0"));
}

// The first field of T in the dictionary, read from the query.
bool CampClau(const tKDHintAPreviewFonts& fo, const QString& parTaula, qint32& taula, QVariant& clau)
{
    taula = KDHintNumTaula(fo.Taules, parTaula);
    if (taula < 0)
        return false;
    // Relies on the dictionary listing the key field first. Reordering the definitions of a table
    // would change the key that is read here.
    const tZ72DefinicioCamps& camps = (*fo.Taules)[size_t(taula)].DefCamps;
    if (camps.Count() == 0 || camps.Items(0) == nullptr)
        return false;
    const QString camp = camps.Items(0)->NomCamp;
    if (!KDHintTeCamp(fo.Query, camp))
        return false;
    const QString k = KDHintText(fo.Query, camp);
    clau = k;
    // Unlike CampQuery, a "0" is refused here for whichever table is asked for.
    return !k.isEmpty() && k != QLatin1String("0");
}

// Uses the printed value itself as the key, so no row is needed. The value is not checked: an
// empty one still returns true when the table is found.
bool Valor(const tKDHintAPreviewFonts& fo, const QString& parTaula, const QVariant& parValor, qint32& taula, QVariant& clau)
{
    taula = KDHintNumTaula(fo.Taules, parTaula);
    clau = parValor.toString();
    return taula >= 0;
}

// The comparison is exact and case-sensitive, which works because KDHintAPreviewText upper-cases
// the name first.
bool Es(const QString& nom, std::initializer_list<const char*> noms)
{
    for (const char* n : noms)
        if (nom == QLatin1String(n))
            return true;
    return false;
}

// A document key printed as the value.
bool Document(const tKDHintAPreviewFonts& fo, const QVariant& parValor, qint32& taula, QVariant& clau)
{
    // Outer blanks are removed before cutting, so that Canal starts at position 0 as
    // KDPartsClauDocument requires.
    const QString v = parValor.toString().trimmed();
    const tKDClauDocument d = KDPartsClauDocument(v);
    const QString& c = d.Canal;
    // Some channels map to the HintTaula constants instead of a dictionary position. C4 picks
    // between two of them by whether the party number is zero.
    if (c == QLatin1String("MA"))
        taula = HintTaulaMovimentMagatzem;
    else if (c == QLatin1String("C4"))
        taula = TextAEnter(d.Part) == 0 ? HintTaulaConsumSenseClient : HintTaulaConsumAmbClient;
    else if (c == QLatin1String("OC") || c == QLatin1String("OS"))
        taula = HintTaulaOrdreFabricacio;
    else if (c == QLatin1String("C5"))
        taula = KDHintNumTaula(fo.Taules, QStringLiteral("KDOTR"));
    else if (c == QLatin1String("C3") || c == QLatin1String("P3"))
        taula = KDHintNumTaula(fo.Taules, QStringLiteral("KDFAC"));
    else
        taula = KDHintNumTaula(fo.Taules, QStringLiteral("KDLIN"));
    // The key changes form with the table. MA, OC and OS pass the bare number. C4 passes number
    // and party in 6 + 6 characters, so 12 and 7 become "    12" followed by "     7". The rest
    // pass the printed value untouched.
    if (c == QLatin1String("MA") || c == QLatin1String("OC") || c == QLatin1String("OS"))
        clau = d.Numero;
    else if (c == QLatin1String("C4"))
        clau = KDHintEsquerra(d.Numero, 6) + KDHintEsquerra(d.Part, 6);
    else
        clau = parValor.toString();
    return true;
}

// The dictionary search for any other column name.
bool Diccionari(const tKDHintAPreviewFonts& fo, const QString& nom, qint32& taula, QVariant& clau)
{
    if (fo.Taules == nullptr)
        return false;
    // Table names are looked for as plain text in the upper-cased SQL, so a name that is part of a
    // longer word also counts as found.
    const QString sql = fo.SQL.toUpper();
    for (size_t i = 0; i < fo.Taules->size(); ++i) {
        const tZ72DefTaula& t = (*fo.Taules)[i];
        // LQTPS ends the search: tables placed after it in the dictionary are not considered, even
        // if they contain the column.
        if (t.Nom.compare(QLatin1String("LQTPS"), Qt::CaseInsensitive) == 0)
            return false;
        // With a query, tables its SQL does not mention are skipped. Without one there is no SQL
        // to filter by, and each table up to LQTPS is a candidate.
        if (fo.Query != nullptr && !sql.contains(t.Nom.toUpper()))
            continue;
        if (t.DefCamps.IndexOf(nom) < 0)
            continue;
        QString k;
        const QString n = t.Nom.toUpper();
        // KDFAC and KDLIN have composite keys that no single field holds, so they are built from
        // the row. KDINI gets the fixed key "1".
        if (n == QLatin1String("KDFAC"))
            k = ClauFacturaCapcalera(fo.Conjunt());
        else if (n == QLatin1String("KDLIN"))
            k = ClauDocumentLinies(fo.Conjunt());
        else if (n == QLatin1String("KDINI"))
            k = QStringLiteral("1");
        else if (t.DefCamps.Count() > 0 && t.DefCamps.Items(0) != nullptr) {
            // For other tables the first dictionary field is the key, taken from the memory table
            // if it is there and otherwise from the query. Once the field is found the search
            // ends, even when its value is empty.
            const QString primer = t.DefCamps.Items(0)->NomCamp;
            if (KDHintTeCamp(fo.Taula, primer))
                k = KDHintText(fo.Taula, primer);
            else if (KDHintTeCamp(fo.Query, primer))
                k = KDHintText(fo.Query, primer);
            else
                continue;
            taula = qint32(i);
            clau = k;
            return true;
        }
        // An empty composite key does not stop the search; a later table with the same column may
        // still give an answer.
        if (k.isEmpty())
            continue;
        taula = qint32(i);
        clau = k;
        return true;
    }
    return false;
}

}  // namespace

bool KDReconeixHintAPreview(const QString& parNom, const QVariant& parValor, const tKDHintAPreviewFonts& fo, qint32& taula,
                            QVariant& clau)
{
    const QString& nom = parNom;
    // Both outputs are reset first, so a rule that returns early does not leave values from an
    // earlier call.
    taula = -1;
    clau = QString();
    F q = fo.Query;
    F m = fo.Taula;
    F set = fo.Conjunt();
    auto num = [&](const char* t) { return KDHintNumTaula(fo.Taules, QLatin1String(t)); };
    // Rules tried in order; the first that applies gives the answer.
    if (nom.endsWith(QLatin1String("_USUARIO"))) {
        taula = HintTaulaUsuari;
        clau = KDHintText(set, nom);
        return true;
    }
    // Must stay ahead of the general F_ rule, because F_FACTURA can stand for a receipt as well as
    // an invoice.
    if (nom == QLatin1String("F_FACTURA")) {
        if (set == nullptr)
            return false;
        // A positive R_NUM_FAC means that the row has an invoice number, so the answer is the
        // KDFAC key; otherwise the receipt itself is looked up.
        if (TextAEnter(T(set, "R_NUM_FAC")) >= 1) {
            taula = num("KDFAC");
            const QString k = ClauFacturaRebut(set);
            clau = k;
            return !k.isEmpty();
        }
        return Rebut(fo, set, taula, clau);
    }
    if (nom == QLatin1String("PRWHKDPARI_DOC") || nom == QLatin1String("PRWHKDCBRI_DOC")) {
        if (m == nullptr)
            return false;
        // One rule serves both columns: compres switches the party field, the accepted channels,
        // the number and date fields and the target table together.
        const bool compres = nom == QLatin1String("PRWHKDPARI_DOC");
        const char* part = compres ? "NUM_PRO" : "NUM_CLI";
        const QString canal = T(m, "L_CANAL").trimmed();
        const bool linies = compres ? (canal == QLatin1String("P1") || canal == QLatin1String("P2"))
                                    : (canal == QLatin1String("C1") || canal == QLatin1String("C2") || canal == QLatin1String("C5"));
        // Two-character channels are documents in KDLIN, while the bare "P" or "C" further down is
        // a receipt. Channel P2, series A, document 57 and party 12 give "P2A", "    57" and "
        // 12", 15 characters in all.
        if (linies) {
            if (!TeTots(m, {"L_SERIE", "NUME_DOC", part}))
                return false;
            taula = num("KDLIN");
            clau = canal + T(m, "L_SERIE") + KDHintEsquerra(T(m, "NUME_DOC"), 6) + KDHintEsquerra(T(m, part), 6);
            return true;
        }
        if (canal == QLatin1String(compres ? "P" : "C")) {
            const char* numero = compres ? "NUME_RECEP" : "NUME_DOC";
            const char* data = compres ? "FECH_RECEP" : "FECH_DOC";
            if (!TeTots(m, {"L_SERIE", numero, data, part}))
                return false;
            taula = num(compres ? "KDREC" : "KDREV");
            // Follows the 21-character receipt layout of KDPartsClauRebut. The date goes through
            // KDHintDataText so that it takes the yyyyMMdd form.
            clau = T(m, "L_SERIE") + KDHintEsquerra(T(m, numero), 6) + KDHintDataText(m, QLatin1String(data)) + KDHintEsquerra(T(m, part), 6);
            return true;
        }
        return false;
    }
    if (nom.startsWith(QLatin1String("F_"))) {
        taula = num("KDFAC");
        const QString k = ClauFacturaCapcalera(set);
        clau = k;
        return !k.isEmpty();
    }
    if (nom.startsWith(QLatin1String("X_"))) {
        taula = num("KDCRM");
        // One of the two fields is enough. The absent one becomes blanks, so the key keeps its 8 +
        // 10 = 18 characters.
        if (!KDHintTeCamp(q, QStringLiteral("X_NUMERO")) && !KDHintTeCamp(q, QStringLiteral("X_USUARIO")))
            return false;
        clau = KDHintEsquerra(T(q, "X_NUMERO"), 8) + KDHintDreta(T(q, "X_USUARIO"), 10);
        return true;
    }
    // When the document name starts with KDLN, R_ columns skip this rule, match none of the later
    // ones and end in the dictionary search.
    if (nom.startsWith(QLatin1String("R_")) && !(fo.HiHaNombreDocumento && fo.NombreDocumento.startsWith(QLatin1String("KDLN")))) {
        if (set == nullptr)
            return false;
        return Rebut(fo, set, taula, clau);
    }
    // A_PROVEED and A_SECCION hold the key of another table, so they have to be caught before the
    // general A_ rule sends them to KDART.
    if (nom == QLatin1String("A_PROVEED"))
        return Valor(fo, QStringLiteral("KDPRO"), parValor, taula, clau);
    if (nom == QLatin1String("A_SECCION"))
        return Valor(fo, QStringLiteral("KDSEC"), parValor, taula, clau);
    // The description is answered with the code of the same row. Pairing a text column with its
    // key field in this way recurs in several rules below.
    if (Es(nom, {"L_CODIGO", "L_DESCRIP"}))
        return CampQuery(fo, QStringLiteral("KDART"), QStringLiteral("L_CODIGO"), taula, clau);
    if (nom == QLatin1String("L_SECCION"))
        return CampQuery(fo, QStringLiteral("KDSEC"), QStringLiteral("L_SECCION"), taula, clau);
    if (nom == QLatin1String("L_NUM_CLI")) {
        if (!CampQuery(fo, QStringLiteral("KDCLI"), QStringLiteral("L_NUM_CLI"), taula, clau))
            return false;
        // In channel C4 a zero L_NUM_CLI is refused and the key is cleared. Other channels keep
        // the zero, since CampQuery accepts it for KDCLI.
        if (T(q, "L_CANAL").trimmed() == QLatin1String("C4") && clau.toString().trimmed() == QLatin1String("0")) {
            clau = QString();
            return false;
        }
        return true;
    }
    if (nom == QLatin1String("L_NUM_PCL"))
        return CampQuery(fo, QStringLiteral("KDPCL"), QStringLiteral("L_NUM_PCL"), taula, clau);
    if (nom == QLatin1String("L_NUM_PRO"))
        return CampQuery(fo, QStringLiteral("KDPRO"), QStringLiteral("L_NUM_PRO"), taula, clau);
    if (nom == QLatin1String("L_NUM_VEN"))
        return CampQuery(fo, QStringLiteral("KDVEN"), QStringLiteral("L_NUM_VEN"), taula, clau);
    if (Es(nom, {"COMPONENTE_SIMPLE", "COMPONENTE_COMPUESTO"}))
        return Valor(fo, QStringLiteral("KDART"), parValor, taula, clau);
    if (nom.startsWith(QLatin1String("A_")))
        return CampClau(fo, QStringLiteral("KDART"), taula, clau);
    // An explicit refusal. Without it these names would fall through to the dictionary search and
    // could get a key there.
    if (Es(nom, {"Q_ID", "Q_DTO", "Q_PRECIO"}))
        return false;
    if (nom == QLatin1String("PRWHKDSEPE_NUMERO")) {
        // Q_NUM_PRO has priority, and Q_NUM_CLI is read when it is null or absent.
        if (!KDHintEsNul(q, QStringLiteral("Q_NUM_PRO"))) {
            taula = num("KDPRO");
            clau = T(q, "Q_NUM_PRO");
            return true;
        }
        if (!KDHintEsNul(q, QStringLiteral("Q_NUM_CLI"))) {
            taula = num("KDCLI");
            clau = T(q, "Q_NUM_CLI");
            return true;
        }
        return false;
    }
    if (nom == QLatin1String("PRWH_CRM_DESTINATARIO")) {
        const QString v = parValor.toString();
        // The value packs a type letter and a six-character number: "P" followed by "    45" gives
        // KDPRO with key 45. An unknown letter gives no answer.
        const QString tipus = v.left(1).trimmed();
        const char* t = tipus == QLatin1String("P") ? "KDPRO" : tipus == QLatin1String("V") ? "KDVEN"
                      : tipus == QLatin1String("L") ? "KDPCL" : tipus == QLatin1String("C") ? "KDCLI" : nullptr;
        if (t == nullptr)
            return false;
        taula = num(t);
        clau = v.mid(1, 6).trimmed();
        return true;
    }
    if (nom == QLatin1String("PRWHKDARPE_CODIGO") || nom == QLatin1String("PRWHKDARPE_NUMERO")) {
        // The two columns share their logic but read different pairs: CLAVE with CODIGO, or CGP
        // with NUMERO. The first of the pair selects the table and the second is the key.
        const bool codi = nom == QLatin1String("PRWHKDARPE_CODIGO");
        const char* ambit = codi ? "CLAVE" : "CGP";
        const char* camp = codi ? "CODIGO" : "NUMERO";
        if (!TeTots(q, {ambit, camp}))
            return false;
        const QString a = T(q, ambit).trimmed();
        const char* t = codi ? (a == QLatin1String("A") ? "KDART" : a == QLatin1String("S") ? "KDSEC" : nullptr)
                             : (a == QLatin1String("C") ? "KDCLI" : a == QLatin1String("P") ? "KDPRO" : nullptr);
        if (t == nullptr)
            return false;
        taula = num(t);
        clau = T(q, camp);
        return true;
    }
    if (nom.startsWith(QLatin1String("T_"))) {
        if (nom.contains(QLatin1String("T_ART"))) {
            taula = num("KDART");
            // A query without T_ART_COD is treated as holding "0", which is refused. The T_CLI
            // branch uses the same substitute but returns true.
            const QString k = KDHintTeCamp(q, QStringLiteral("T_ART_COD")) ? T(q, "T_ART_COD") : QStringLiteral("0");
            clau = k;
            return k.trimmed() != QLatin1String("0");
        }
        if (nom.contains(QLatin1String("T_CLI"))) {
            taula = num("KDCLI");
            clau = KDHintTeCamp(q, QStringLiteral("T_CLI_NUM")) ? T(q, "T_CLI_NUM") : QStringLiteral("0");
            return true;
        }
        taula = num("KDOTR");
        const QString k = T(q, "T_NUMERO");
        clau = k;
        return !k.isEmpty() && k != QLatin1String("0");
    }
    // This and the list below must precede the general E_ rule, which would answer them with
    // KDLNV.
    if (nom == QLatin1String("E_LINEA"))
        return false;
    if (Es(nom, {"E_COD_COM", "E_COD_SIM", "E_DESCRIP", "E_REF_PROV", "E_CANT_SIM", "E_MERMA", "E_FASE"}))
        return CampClau(fo, QStringLiteral("KDESC"), taula, clau);
    if (Es(nom, {"PRWHKDES_COMPONENTE_SIMPLE", "PRWHKDES_COMPONENTE_COMPUESTO"}))
        return Valor(fo, QStringLiteral("KDART"), parValor, taula, clau);
    if (nom.startsWith(QLatin1String("E_"))) {
        if (nom == QLatin1String("E_NUMALB")) {
            taula = HintTaulaAlbaraFactura;
            clau = T(q, "E_NUMALB");
            return !KDHintEsNul(q, QStringLiteral("E_NUMALB"));
        }
        if (Es(nom, {"E_NUMERO", "E_EMPRESA", "E_DOMICIL", "E_LOCALID", "E_TELEFON"})) {
            // The first field of the three that is not null decides both table and key, so the
            // order in this list is the order of preference.
            for (auto [camp, t] : {std::pair{"E_NUM_PRO", "KDPRO"}, {"E_NUM_PCL", "KDPCL"}, {"E_NUM_CLI", "KDCLI"}})
                if (!KDHintEsNul(q, QLatin1String(camp))) {
                    taula = num(t);
                    clau = T(q, camp);
                    return true;
                }
            return false;
        }
        return CampClau(fo, QStringLiteral("KDLNV"), taula, clau);
    }
    if (nom == QLatin1String("PRWH_CONSUMO")) {
        if (!TeTots(q, {"L_CANAL", "L_NUM_CLI", "L_NUM_ALB", "L_NUM_DOC"}))
            return false;
        QString numero;
        // A non-zero L_NUM_CLI wins over the channel. When it is zero, channel OS takes its number
        // from L_NUM_DOC, and other channels stay with L_NUM_ALB.
        if (TextAEnter(T(q, "L_NUM_CLI").trimmed()) != 0) {
            taula = HintTaulaConsumAmbClient;
            numero = T(q, "L_NUM_ALB").trimmed();
        } else if (T(q, "L_CANAL").trimmed() == QLatin1String("OS")) {
            taula = HintTaulaOrdreFabricacio;
            numero = T(q, "L_NUM_DOC").trimmed();
        } else {
            taula = HintTaulaConsumSenseClient;
            numero = T(q, "L_NUM_ALB").trimmed();
        }
        if (numero.isEmpty() || numero == QLatin1String("0"))
            return false;
        // Number and client are joined in 6 + 6 characters, the same form that Document builds for
        // C4. Number 31 with client 8 gives "    31" and "     8".
        clau = KDHintEsquerra(numero, 6) + KDHintEsquerra(T(q, "L_NUM_CLI"), 6);
        return true;
    }
    if (nom == QLatin1String("PRWH_CONSUMO_CUENTA")) {
        taula = num("KDCLI");
        const QString k = parValor.toString().trimmed();
        clau = k;
        // Only "0" is refused here; an empty value passes.
        return k != QLatin1String("0");
    }
    if (nom == QLatin1String("PRWH_ORDEN_FABRICACION")) {
        if (!TeTots(q, {"L_CANAL", "L_NUM_CLI", "L_NUM_DOC"}))
            return false;
        taula = HintTaulaOrdreFabricacio;
        const QString k = T(q, "L_NUM_DOC").trimmed();
        clau = k;
        return !k.isEmpty() && k != QLatin1String("0");
    }
    if (nom == QLatin1String("PRWH_ORDEN_FABRICACION_CODIGO_COMPUESTO"))
        return Valor(fo, QStringLiteral("KDART"), parValor, taula, clau);
    if (nom == QLatin1String("PRWHKDDVCO_FACTURA") || nom == QLatin1String("PRWHKDFIBE_FACTURA")) {
        // The two names read different sources. The first needs the memory table; the second uses
        // the query, and solely when there is no memory table, so otherwise f is null and the rule
        // refuses.
        F f = nom == QLatin1String("PRWHKDDVCO_FACTURA") ? m : (m == nullptr ? q : nullptr);
        if (f == nullptr || !TeTots(f, {"SERIE", "NUMFAC", "NUMCLI"}))
            return false;
        taula = num("KDFAC");
        clau = QStringLiteral("C3") + T(f, "SERIE").trimmed() + KDHintEsquerra(T(f, "NUMFAC"), 6) + KDHintEsquerra(T(f, "NUMCLI"), 6);
        return true;
    }
    if (nom == QLatin1String("PRWHKDDVCO_COBRO")) {
        if (m == nullptr || !TeTots(m, {"SERIE", "NUMFAC", "FECHFAC", "NUMCLI"}))
            return false;
        taula = num("KDREV");
        clau = T(m, "SERIE").trimmed() + KDHintEsquerra(T(m, "NUMFAC"), 6) + KDHintDataText(m, QStringLiteral("FECHFAC")) +
               KDHintEsquerra(T(m, "NUMCLI"), 6);
        return true;
    }
    // Each entry gives the column name, the field of the memory table that holds its key, and the
    // target table.
    for (auto [n, camp, t] : {std::tuple{"PRWHKDDVCO_VENDEDOR", "NUMVEN", "KDVEN"}, {"PRWHKDDVCO_CLIENTE", "NUMCLI", "KDCLI"},
                              {"PRWHKDDVCO_DEPARTAMENTO", "NUMDEP", "KDSEC"}})
        if (nom == QLatin1String(n)) {
            if (m == nullptr || !KDHintTeCamp(m, QLatin1String(camp)))
                return false;
            taula = num(t);
            // Departments are converted to KDSEC keys by multiplying by 100, so department 3 gives
            // "300". The other two columns use the field as it is.
            clau = nom == QLatin1String("PRWHKDDVCO_DEPARTAMENTO") ? QString::number(TextAEnter(T(m, camp)) * 100) : T(m, camp);
            return true;
        }
    if (nom == QLatin1String("KDALLR_L_NUM_DOC")) {
        if (!TeTots(q, {"L_CANAL", "L_NUM_DOC"}))
            return false;
        taula = HintTaulaMovimentMagatzem;
        const QString k = T(q, "L_NUM_DOC").trimmed();
        clau = k;
        return !k.isEmpty() && k != QLatin1String("0");
    }
    if (Es(nom, {"CODIGO", "DESCRIP", "OTALLCOL", "EXISTENCIA", "EXISTENCIA_PENDIENTE", "EXISTENCIA_ALMACEN", "UBICACIO", "STK_MIN"})) {
        // Presence decides, not content: if CODIGO exists but is empty, A_CODIGO is not tried.
        if (KDHintTeCamp(q, QStringLiteral("CODIGO")))
            return CampQuery(fo, QStringLiteral("KDART"), QStringLiteral("CODIGO"), taula, clau);
        if (KDHintTeCamp(q, QStringLiteral("A_CODIGO")))
            return CampQuery(fo, QStringLiteral("KDART"), QStringLiteral("A_CODIGO"), taula, clau);
        return false;
    }
    // Both names read SECCION0, so the second column of the pair leads to the same record; the
    // PROVEEDOR pair works alike.
    if (Es(nom, {"SECCION0", "SECCION1"}))
        return CampQuery(fo, QStringLiteral("KDSEC"), QStringLiteral("SECCION0"), taula, clau);
    if (Es(nom, {"PROVEEDOR0", "PROVEEDOR1"}))
        return CampQuery(fo, QStringLiteral("KDPRO"), QStringLiteral("PROVEEDOR0"), taula, clau);
    if (nom == QLatin1String("PRWHKDALLV_NUMERO_PROVEEDOR"))
        return Valor(fo, QStringLiteral("KDPRO"), parValor, taula, clau);
    if (Es(nom, {"PRWHKDALLV_NUMERO_SECCION", "PRWHKDALLV_NUMERO_DEPARTAMENTO"}))
        return Valor(fo, QStringLiteral("KDSEC"), parValor, taula, clau);
    if (Es(nom, {"PRWHKDALLV_CODIGO", "PRWHKDVELA_CODIGO"}))
        return Valor(fo, QStringLiteral("KDART"), parValor, taula, clau);
    if (nom == QLatin1String("PRWHKDVELA_CLIENTE"))
        return Valor(fo, QStringLiteral("KDCLI"), parValor, taula, clau);
    if (nom == QLatin1String("PRWHKDVELA_PEDIDO"))
        return Valor(fo, QStringLiteral("KDLIN"), parValor, taula, clau);
    if (nom == QLatin1String("PRWH_DOCUMENTO"))
        return Document(fo, parValor, taula, clau);
    if (Es(nom, {"PRWHKDEAMA_CODIGO_GLOBAL", "PRWHKDEAMA_CODIGO"}))
        return Valor(fo, QStringLiteral("KDART"), parValor, taula, clau);
    if (nom == QLatin1String("PRWHKDEAMA_CLIPRO")) {
        const QString v = parValor.toString();
        // MA values have no party to show, so they are refused before the last six characters are
        // read as a number.
        if (v.left(2) == QLatin1String("MA"))
            return false;
        const QString numero = v.right(6).trimmed();
        if (v.startsWith(u'P'))
            taula = num("KDPRO");
        else if (v.startsWith(u'O'))
            taula = num("KDCLI");
        else
            taula = fo.Context != nullptr && EsNumeroPreclient(TextAEnter(numero), fo.Context) ? num("KDPCL") : num("KDCLI");
        clau = numero;
        return true;
    }
    if (nom == QLatin1String("O_CODIGO")) {
        if (!KDHintTeCamp(q, QStringLiteral("O_AMBITO")))
            return false;
        // O_AMBITO selects which code field applies; values other than A and S give no answer.
        const QString ambit = T(q, "O_AMBITO").trimmed();
        if (ambit == QLatin1String("A")) {
            if (KDHintEsNul(q, QStringLiteral("O_COD_ART")))
                return false;
            taula = num("KDART");
            clau = T(q, "O_COD_ART").trimmed();
            return true;
        }
        if (ambit == QLatin1String("S")) {
            if (KDHintEsNul(q, QStringLiteral("O_COD_SEC")))
                return false;
            taula = num("KDSEC");
            // Converting to an integer and back removes padding, so the key is the plain number.
            clau = QString::number(TextAEnter(T(q, "O_COD_SEC")));
            return true;
        }
        return false;
    }
    // Last resort for names that no rule above has claimed. New specific rules must go before this
    // point.
    return Diccionari(fo, nom, taula, clau);
}

// Wraps the evaluator's data in row objects. The caller owns them through parQuery and parTaula,
// while the result keeps raw pointers to them, so both must outlive the returned structure.
tKDHintAPreviewFonts KDFontsHintAPreview(tLLAvaluador& parAvaluador, std::unique_ptr<tKDFila>& parQuery,
                                         std::unique_ptr<tKDFila>& parTaula)
{
    tKDHintAPreviewFonts fo;
    if (const dal::Query* q = parAvaluador.QuerySQL()) {
        parQuery = std::make_unique<tKDFilaQuery>(q);
        fo.Query = parQuery.get();
        fo.SQL = q->SQL();
    }
    tLLInforme* informe = InformeDeLAvaluador(parAvaluador);
    // A report supplies its own memory table. With no report, the evaluator's table takes that
    // role.
    MemoryTable* taula = informe != nullptr ? informe->fTaulaPIPE : parAvaluador.TaulaPIPE();
    // A report reads its query's rows into a table of the engine's own, which the evaluator reads: that
    // table is the report's query (its memory table, when it has one, is the other data set).
    if (MemoryTable* files = parAvaluador.TaulaPIPE(); fo.Query == nullptr && informe != nullptr && files != nullptr && files != taula) {
        parQuery = std::make_unique<tKDFilaTaula>(files);
        fo.Query = parQuery.get();
        fo.SQL = informe->SQL;
    }
    if (taula != nullptr) {
        parTaula = std::make_unique<tKDFilaTaula>(taula);
        fo.Taula = parTaula.get();
    }
    if (tLLDocument* doc = informe != nullptr ? informe->Document() : nullptr) {
        // Whether the option exists is stored apart from its value, and the R_ rule tests both.
        fo.HiHaNombreDocumento = doc->Opcions.ExisteixOpcio(QStringLiteral("NombreDocumento"));
        fo.NombreDocumento = doc->Opcions.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString();
    }
    // Dictionary and context come from the main thread's data, which can be read only once the
    // global object exists.
    if (ExisteixGLOB()) {
        fo.Context = GLOB().ThreadPrincipal.get();
        fo.Taules = &fo.Context->Taules;
    }
    return fo;
}

bool KDHintAPreviewText(const QString& parExpressio, const QVariant& parValor, tLLAvaluador& parAvaluador, QVariant& parClau,
                        qint32& parTaula)
{
    // The key is reset before the screening, but parTaula is not touched if the expression is
    // rejected, so callers must look at the return value first.
    parClau = QString();
    QString nom = parExpressio;
    if (!tZ72HintAPreview::EsExpressioHintAPreview({}, nom))
        return false;
    // A qualifier is dropped up to the first dot: "kdlin.l_codigo" leaves "l_codigo", which then
    // becomes "L_CODIGO". The upper-casing is required, because the rules compare names
    // case-sensitively.
    const qsizetype punt = nom.indexOf(u'.');
    if (punt >= 0)
        nom = nom.mid(punt + 1, 1000);
    nom = nom.toUpper();
    // These owners must stay in scope until the recognition below has finished, since fo points
    // into them.
    std::unique_ptr<tKDFila> query, taula;
    const tKDHintAPreviewFonts fo = KDFontsHintAPreview(parAvaluador, query, taula);
    return KDReconeixHintAPreview(nom, parValor, fo, parTaula, parClau);
}
