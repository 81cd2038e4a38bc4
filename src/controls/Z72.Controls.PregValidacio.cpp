/*
 * Decides whether the text typed in a field prompt is acceptable for the prompt's numeric type,
 * rewriting it in place where that type has a normal form. ValidaSegonsTipus dispatches on the
 * type and hands document numbers, postal codes and accounts to the helpers above it. Existence
 * checks go through the Busca callback, which also shows the description, so several branches call
 * it and ignore its answer. Nothing is remembered between calls except the postal code pairs
 * stored in the database.
 */
#include "Z72.Controls.PregValidacio.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.Text.h"

namespace {

// Framework messages to the main window.
constexpr int MissatgeInformacio = 1126;     // text id, caption id: information box
constexpr int MissatgePregunta = 1127;       // question text, caption text: 6 when Yes
constexpr int MissatgeObreRecerca = 1135;    // lookup code: opens that search
constexpr int RecercaCodisPostals = 10022;
constexpr int RespostaSi = 6;

bool Entre(int t, int a, int b) { return t >= a && t <= b; }

// Shows an information box by text id, with text 100 as caption; silent while the global state
// does not exist.
void Informa(int parIdText)
{
    if (ExisteixGLOB())
        GLOB().EnviaMissatgePrincipal(MissatgeInformacio, parIdText, 100);
}

// The prompt's lookup; a prompt without one finds everything.
bool Busca(const tZ72PregValidacioEntorn& e, const QString& valor) { return e.Busca ? e.Busca(valor) : true; }

// An accounting document number: sign, letter and number ("B-12" gives "B12", "-" gives "-A1").
QString NormalitzaDocument(const QString& valor, tZ72TipusInicialitzacio inicialitzacio)
{
    const QString net = TreuEspais(valor);
    // Blank input goes back as typed, so no default number is invented for an empty field.
    if (net.isEmpty())
        return valor;
    const QString signe = net == QLatin1String("-") ? QStringLiteral("-") : QString();
    QString v = net;
    v.remove(QLatin1Char('-'));
    // Empty text gives a null QChar, which sorts below 'A' and so takes the default letter.
    // Lowercase letters also fall outside the range: "b12" gives "A12".
    QChar lletra = v.isEmpty() ? QChar() : v[0];
    if (lletra < QLatin1Char('A') || lletra > QLatin1Char('Z'))
        lletra = QLatin1Char('A');
    qint64 numero = 0;
    // Digits are gathered wherever they stand. The limit is tested before multiplying, so at most
    // 12 significant digits are kept and qint64 cannot overflow.
    for (QChar c : v)
        if (c.isDigit() && numero < 100000000000LL)
            numero = numero * 10 + c.digitValue();
    // No digits, or just zeros, means an open end: "B" gives "B999999" for tZ72iUltim and "B1"
    // otherwise.
    if (numero == 0)
        numero = inicialitzacio == tZ72iUltim ? 999999 : 1;
    return signe + lletra + QString::number(numero);
}

// Postal code and town: learns "code town" pairs and completes a lone code with its only town.
bool ValidaCodiPostal(QString& valor)
{
    const QString net = TreuEspais(valor);
    const QString codi = TreuEspais(net.left(5));
    // Text that does not start with five digits is accepted untouched.
    if (codi.size() != 5 || !NomesDigits(codi))
        return true;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    // The connection is opened on demand; if that fails the value is accepted, so a missing table
    // does not block the field.
    if (!ctx.ConnexioTextesiAnnexes().Connected())
        ctx.ObraBDTextesiAnnexes();
    dal::Connection& bd = ctx.ConnexioTextesiAnnexes();
    if (!bd.Connected())
        return true;
    const QString poblacio = TreuEspais(net.mid(5, 100));
    if (!poblacio.isEmpty()) {
        tZ72Opcions p;
        p.fPosaValorOpcio(QStringLiteral("CP"), codi);
        p.fPosaValorOpcio(QStringLiteral("POB"), poblacio);
        // A pair already known fails on the key: nothing to tell.
        ExecutaSQLAmbParametres({QStringLiteral("INSERT INTO CODPOST (C_CODPOSTA, C_POBLACIO) VALUES (:CP,:POB)")}, p, &bd);
        return true;
    }
    QStringList pobles;
    {
        dal::Query q(bd, QStringLiteral("SELECT C_POBLACIO FROM CODPOST WHERE C_CODPOSTA=:CP"));
        q.SetParam(QStringLiteral("CP"), codi);
        if (q.Open()) {
            // Two rows are enough to tell a unique town from an ambiguous code, so reading stops
            // there.
            while (!q.Eof() && pobles.size() < 2) {
                pobles << TreuEspais(q.Value(0).toString());
                q.Next();
            }
        }
    }
    bd.Commit();
    if (pobles.isEmpty())
        return true;
    if (pobles.size() == 1) {
        valor = codi + QLatin1Char(' ') + pobles.first();
        return true;
    }
    // With several towns the value is refused and the search opens for the user to choose.
    GLOB().PostaMissatgePrincipal(MissatgeObreRecerca, RecercaCodisPostals);
    return false;
}

// Whether the three-digit group of an expanded sub-account is one of the list.
bool GrupPermes(const QString& subcompte, std::initializer_list<int> grups)
{
    const int g = subcompte.left(3).toInt();
    for (int x : grups)
        if (x == g && subcompte.size() >= 3)
            return true;
    return false;
}

bool ValidaComptable(const tZ72PregValidacioEntorn& e, QString& valor, bool missatges)
{
    const int t = e.Tipus;
    const QString net = TreuEspais(valor);
    // Type 35 accepts 4 to 7 characters without any lookup.
    if (t == 35 && net.size() >= 4 && net.size() <= 7)
        return true;
    if (!net.isEmpty() && (t == 39 || t == 40 || t == 41)) {
        // The expanded form serves the range and group checks alone; valor keeps what was typed.
        const QString sub = ExpandeixSubcompte(valor);
        bool ok = true;
        // This compares text, which agrees with numeric order as long as sub has eight digits like
        // the limits.
        if (t == 40)
            ok = sub >= QLatin1String("52000000") && sub <= QLatin1String("57999999");
        else if (t == 39)
            ok = GrupPermes(sub, {400, 403, 404, 405, 173, 523, 410, 430, 433, 434, 435, 440});
        else
            ok = GrupPermes(sub, {173, 400, 410, 523});
        if (!ok) {
            if (missatges)
                Informa(t == 40 ? 321 : 322);
            return false;
        }
    }
    // The lookup runs before the exemptions below, so the description is shown even for type 42
    // and for type 37 patterns with '*', which pass whether found or not.
    const bool trobat = Busca(e, valor);
    if (t == 42 || (t == 37 && valor.contains(QLatin1Char('*'))))
        return true;
    if (!trobat && missatges)
        Informa(t == 36 || t == 37 ? 323 : 320);
    return trobat;
}

}  // namespace

// StringAValidar can change even when the result is false: type 1 with month 0 clears it and,
// unless the mode is tZ72iTodos, rejects it.
bool ValidaSegonsTipus(const tZ72PregValidacioEntorn& entorn, QString& StringAValidar, bool parMostrarMissatges)
{
    // Each matching branch returns, so a type that no test names reaches the lookup at the end.
    const int t = entorn.Tipus;
    QString& v = StringAValidar;
    const QString net = TreuEspais(v);

    if (t == 0) {
        const int any = TextAEnter(v);
        Busca(entorn, v);
        return net.isEmpty() || (any >= 1901 && any <= 2499);
    }
    if (t == 1 || t == 2) {
        const int mes = TextAEnter(v);
        if (mes == 0)
            v.clear();
        Busca(entorn, v);
        // Month 0 stands for no month: type 2 accepts it in any mode, type 1 just under
        // tZ72iTodos.
        return (mes >= 1 && mes <= 12) || (mes == 0 && (t == 2 || entorn.TipusInicialitzacio == tZ72iTodos));
    }
    if (Entre(t, 3, 20)) {
        // One capital N anywhere turns the whole value into "NNNN" before the lookup.
        if ((t == 7 || t == 8) && v.contains(QLatin1Char('N')))
            v = QStringLiteral("NNNN");
        return Busca(entorn, v);
    }
    if (t == 68 || t == 69 || t == 71) {
        Busca(entorn, v);
        return true;
    }
    if (t == 70) {
        v = v.left(1).toUpper();
        Busca(entorn, v);
        return TreuEspais(v).isEmpty() || (v[0] >= QLatin1Char('0') && v[0] <= QLatin1Char('9'));
    }
    if (t == 72 || t == 73 || t == 213) {
        if (entorn.TipusInicialitzacio == tZ72iTodos && net.isEmpty())
            return Busca(entorn, v);
        // The length is tested first, so a value that is not four characters long is refused
        // without a lookup.
        return v.size() == 4 && Busca(entorn, v);
    }
    if (Entre(t, 24, 28)) {
        v = v.left(1).toUpper();
        Busca(entorn, v);
        if (TreuEspais(v).isEmpty())
            return true;
        // Safe to index, since blank text has already returned.
        const QChar c = v[0];
        return (c >= QLatin1Char('A') && c <= QLatin1Char('U')) ||
               ((t == 25 || t == 28) && c == QLatin1Char('N')) || ((t == 27 || t == 28) && c == QLatin1Char('V'));
    }
    if (t == 29 || t == 30 || t == 31) {
        Busca(entorn, v);
        return true;
    }
    if (t == 33) {
        v = NormalitzaDocument(v, entorn.TipusInicialitzacio);
        return true;
    }
    if (t == 21) {
        if (net.isEmpty() || ExisteixBIC(net)) {
            Busca(entorn, v);
            return true;
        }
        if (!parMostrarMissatges)
            return false;
        const qint64 resposta = ExisteixGLOB()
            ? GLOB().EnviaMissatgePrincipal(MissatgePregunta, Idioma().LlegeixText(324), Idioma().LlegeixText(100))
            : 0;
        Busca(entorn, v);
        // Answering Yes rejects the value. Any other answer accepts it, including the 0 used when
        // there is no global state to ask through.
        return resposta != RespostaSi;
    }
    if (t == 22 || t == 23)
        return ValidaCodiPostal(v);
    if (Entre(t, 34, 42))
        return ValidaComptable(entorn, v, parMostrarMissatges);
    if (t == 251) {
        if (net.isEmpty())
            return true;
        const QString nom = net.toUpper();
        // A match is either the whole entry or its first field, split at character 1, ignoring
        // case and outer spaces.
        for (const QString& model : DonaLlistaModelsWBTRCR())
            if (TreuEspais(model).toUpper() == nom || TreuEspais(DonaCampN(model, 1, QString(QChar(1)))).toUpper() == nom)
                return true;
        return false;
    }
    if (Entre(t, 247, 250)) {
        // Converting through a number drops leading zeros: "007" is looked up as "7".
        if (!net.isEmpty())
            v = NomesDigits(net) ? QString::number(net.toLongLong()) : net;
        const bool trobat = Busca(entorn, v);
        if (!trobat)
            Informa(333);
        return trobat;
    }
    if (t == 53 || t == 54 || t == 55) {
        const bool trobat = Busca(entorn, v);
        // The lookup may leave different text in the edit, so it is read back for the caller,
        // found or not.
        if (entorn.TextEdit)
            v = entorn.TextEdit();
        return trobat;
    }
    if (Entre(t, 172, 175) || Entre(t, 177, 180)) {
        v = net.toUpper();
        return Busca(entorn, v);
    }
    // Unlike its neighbours 172 to 180, this type refuses an empty value without consulting the
    // lookup.
    if (t == 176) {
        v = net.toUpper();
        if (!v.isEmpty())
            return Busca(entorn, v);
        if (parMostrarMissatges)
            Informa(57406);
        return false;
    }
    // These types are accepted as typed, with no lookup and so no description refresh.
    if (Entre(t, 59, 64) || t == 134 || t == 193 || t == 197 || t == 200 || t == 218 || t == 236 || t == 238)
        return true;
    // Every other lookup type: the value must exist.
    if (t == 78 || t == 82)
        v = OmpleEsquerra(net, 2, QStringLiteral("0"));
    return Busca(entorn, v);
}
