/*
 * Keeps a tree of operation codes with the access level the current user has on each, and answers
 * what may be done with a code. Operations and parent-child relations are declared first; a
 * group's stored text is then laid over them, and the result is adjusted to the session
 * (supervisor, company open or not, read-only agenda). That order matters, because loading touches
 * declared codes only and the adjustment overwrites the loaded levels. The program shares one
 * tree, which a reload replaces whole, while questions about another company use a temporary one.
 * Groups live in the common database, and each user's assignment to a group lives in the
 * company's.
 */
#include "Z72.Defs.DretsAcces.h"

#include "Z72.Core.Arrenca.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.Agenda_B.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QtDebug>
#include <memory>

namespace {

// Written between the lines of a stored group; reading goes through LiniesDeText, which takes
// other line endings too.
const QString SeparadorLinies = QStringLiteral("\r\n");

// Codes asked without a declaration are logged once each.
void AvisaCodiNoDeclarat(qint32 parTag)
{
    // The set is shared by every tree in the process, so the lock covers both the lookup and the
    // insertion when several threads ask at once.
    static QMutex mutex;
    static QSet<qint32> avisats;
    QMutexLocker lock(&mutex);
    if (avisats.contains(parTag))
        return;
    avisats.insert(parTag);
    qWarning().noquote() << QStringLiteral("Derechos de acceso: operación %1 no declarada, sin acceso").arg(parTag);
}

// The letters that AccesDeLletra reads back. AcNomesSupervisor has no letter of its own and is
// written as N, like AcNingun.
QChar LletraAcces(tZ72Acces parAcces)
{
    switch (parAcces) {
    case AcLectura: return u'L';
    case AcNomesAlta: return u'S';
    case AcTotal: return u'T';
    default: return u'N';
    }
}

// Only the first character counts, and in upper case: "T,1250" gives AcTotal, while an empty text
// or any other letter gives AcNingun.
tZ72Acces AccesDeLletra(const QString& parResta)
{
    const QChar c = parResta.isEmpty() ? QChar() : parResta.at(0);
    if (c == u'L')
        return AcLectura;
    if (c == u'S')
        return AcNomesAlta;
    if (c == u'T')
        return AcTotal;
    return AcNingun;
}

QStringList LiniesDeText(const QString& parText)
{
    QString text = parText;
    // The pair goes first; if the lone carriage returns were replaced before it, each "\r\n" would
    // become two line ends and leave an empty line between entries.
    text.replace(SeparadorLinies, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

// Holder of the program's single tree, null until first use. RecarregaDretsAcces assigns a new
// tree here, which destroys the old one, so a reference to the tree must not be kept across a
// reload.
std::unique_ptr<tZ72DretsAcces>& DretsPrograma()
{
    static std::unique_ptr<tZ72DretsAcces> drets;
    return drets;
}

// The table prefix and module code only ever come from the product identity; checked anyway
// since they are written into statements.
bool EsNomTaulaSegur(const QString& parNom)
{
    if (parNom.isEmpty() || parNom.size() > 31)
        return false;
    // isLetterOrNumber accepts letters of any script, so the test against 128 narrows it to ASCII;
    // the underscore is the one other character allowed.
    for (QChar c : parNom)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    return true;
}

// Without the hook parIdioma has no effect: the active texts answer for whichever language is
// asked, and only the part before the first bar is used.
QString TextIdiomaInterficie(int parIdioma, int parIdText)
{
    const tZ72HooksDretsAcces& hooks = HooksDretsAcces();
    if (hooks.OnDonaTextIdiomaInterficie)
        return hooks.OnDonaTextIdiomaInterficie(parIdioma, parIdText);
    // Without the libraries' reader: the active interface texts (empty when the id is missing).
    const std::shared_ptr<const TextSource> font = DonaTextSource(0);
    return font ? font->LlegeixTextiHint(parIdText).section(u'|', 0, 0) : QString();
}

// The connection belongs to the main thread's data, so callers borrow the pointer and never delete
// it. Null covers both no global object and a closed connection.
dal::Connection* ConnexioComuOberta()
{
    if (!ExisteixGLOB())
        return nullptr;
    dal::Connection& comu = GLOB().ThreadPrincipal->ConnexioComu();
    return comu.Connected() ? &comu : nullptr;
}

}  // namespace

// These names are the ones the code compares against and stores. Their order must match
// IdTextsGrupsAccesIntegrats, because the conversions between names use a position in one list as
// the index into the other.
QStringList GrupsAccesIntegrats()
{
    return {GrupAccesPredeterminat, GrupAccesSupervisor, GrupAccesNomesLectura, GrupAccesSenseAcces};
}

QList<int> IdTextsGrupsAccesIntegrats()
{
    return {IdTextGrupAccesPredeterminat, IdTextGrupAccesSupervisor, IdTextGrupAccesNomesLectura,
            IdTextGrupAccesSenseAcces};
}

// --- tZ72DretsAcces ---

tZ72DretsAcces::tZ72DretsAcces(QObject* aOwner) : QObject(aOwner)
{
}

tZ72DretsAcces::~tZ72DretsAcces() = default;

// Gives -1 for a code without a declaration. DefineixAcces never adds the same code twice, so the
// first match is the only one.
int tZ72DretsAcces::DonaIndexNode(qint32 parTag) const
{
    for (int i = 0; i < fDefinicionsAcces.size(); ++i)
        if (fDefinicionsAcces.at(i).TagID == parTag)
            return i;
    return -1;
}

// An index out of range is ignored on purpose: AplicaLinies passes the -1 of a stored code that is
// no longer declared, and such a line must not stop the load.
void tZ72DretsAcces::PosaAccesActualIndex(int parIndex, tZ72Acces parAcces)
{
    if (parIndex >= 0 && parIndex < fDefinicionsAcces.size())
        fDefinicionsAcces[parIndex].AccesActual = parAcces;
}

tZ72Acces tZ72DretsAcces::DonaAccesDefecte(qint32 parTag) const
{
    const int i = DonaIndexNode(parTag);
    return i < 0 ? AcNingun : fDefinicionsAcces.at(i).AccesDefecte;
}

int tZ72DretsAcces::DonaIndexPare(qint32 parTagPare) const
{
    for (int i = 0; i < fDefinicionsPareFills.size(); ++i)
        if (fDefinicionsPareFills.at(i).Pare == parTagPare)
            return i;
    return -1;
}

// A code listed under several parents answers to the relation declared first; the ancestor walk
// and the predefined child tests all follow that one.
int tZ72DretsAcces::DonaIndexRelacioDeFill(qint32 parTagFill) const
{
    for (int i = 0; i < fDefinicionsPareFills.size(); ++i)
        if (fDefinicionsPareFills.at(i).Fills.contains(parTagFill))
            return i;
    return -1;
}

void tZ72DretsAcces::PosaFillPredefinitIndex(int parIndex, qint32 parFill)
{
    if (parIndex >= 0 && parIndex < fDefinicionsPareFills.size())
        fDefinicionsPareFills[parIndex].FillPredefinitActual = parFill;
}

void tZ72DretsAcces::DefineixAcces(qint32 parTag, tZ72ConjuntAccessos parAccessosPossibles,
                                   tZ72Acces parAccesDefecte, tZ72ConjuntDisponibilitat parDisponibilitat)
{
    const int i = DonaIndexNode(parTag);
    // Declaring a code again replaces its definition in place and keeps AccesActual, so a repeated
    // start-up neither duplicates the node nor drops the level already loaded.
    if (i >= 0) {
        tfZ72DefinicioAcces& d = fDefinicionsAcces[i];
        d.AccessosPossibles = parAccessosPossibles;
        d.AccesDefecte = parAccesDefecte;
        d.Disponibilitat = parDisponibilitat;
        return;
    }
    tfZ72DefinicioAcces d;
    d.TagID = parTag;
    d.AccessosPossibles = parAccessosPossibles;
    d.AccesDefecte = parAccesDefecte;
    d.Disponibilitat = parDisponibilitat;
    // No group loaded yet: nothing is granted.
    d.AccesActual = AcNingun;
    fDefinicionsAcces.append(d);
}

bool tZ72DretsAcces::EstaDeclarat(qint32 parTag) const
{
    return DonaIndexNode(parTag) >= 0;
}

// The effective level is the lowest one found on the way from the code up to its root. A child at
// AcTotal under a parent at AcLectura answers AcLectura; with parTenirEnComptaDretsPares false it
// answers AcTotal.
tZ72Acces tZ72DretsAcces::QuinAccesHiHa(qint32 parTag, bool parTenirEnComptaDretsPares) const
{
    const int i = DonaIndexNode(parTag);
    if (i < 0) {
        AvisaCodiNoDeclarat(parTag);
        return AcNingun;
    }
    tZ72Acces resultat = fDefinicionsAcces.at(i).AccesActual;
    if (!parTenirEnComptaDretsPares)
        return resultat;
    // Walk the ancestors (the first relation listing the code, as declared). A parent that is
    // only a relation (no node of its own) groups its children without limiting them.
    QSet<qint32> vistos{parTag};
    qint32 actual = parTag;
    for (;;) {
        const int r = DonaIndexRelacioDeFill(actual);
        if (r < 0)
            break;
        actual = fDefinicionsPareFills.at(r).Pare;
        // DefineixRelacioPareFills already refuses cycles; this test keeps the loop finite
        // whatever the relations hold.
        if (vistos.contains(actual))
            break;
        vistos.insert(actual);
        const int p = DonaIndexNode(actual);
        if (p < 0)
            continue;
        resultat = std::min(resultat, fDefinicionsAcces.at(p).AccesActual);
        // No level is below AcNingun, so the remaining ancestors cannot change the answer.
        if (resultat == AcNingun)
            return resultat;
    }
    return resultat;
}

// Unlike the lookups, this throws on an undeclared code. The level is stored as given, without
// comparing it with the possible ones, so the caller has to pass a level the operation admits.
void tZ72DretsAcces::ModificaAcces(qint32 parTag, tZ72Acces parAcces)
{
    const int i = DonaIndexNode(parTag);
    if (i < 0)
        throw Exception(QStringLiteral("ModificaAcces de aceso incorrecto : ") + QString::number(parTag));
    PosaAccesActualIndex(i, parAcces);
}

tZ72ConjuntAccessos tZ72DretsAcces::BuscaAccessosPossibles(qint32 parTag) const
{
    const int i = DonaIndexNode(parTag);
    return i < 0 ? tZ72ConjuntAccessos(0) : fDefinicionsAcces.at(i).AccessosPossibles;
}

void tZ72DretsAcces::DefineixRelacioPareFills(qint32 parTagPare, const QList<qint32>& parNivellFills,
                                              qint32 parTagPredefinitPerDefecte)
{
    // Each parent has one relation at most: DonaIndexPare returns the first match, so a second
    // relation for the same parent would never be reached through it.
    if (DonaIndexPare(parTagPare) >= 0)
        throw Exception(QStringLiteral("DefineixRelacioPareFills doble definido=") + QString::number(parTagPare));
    // The relations stay a forest: no child may be the parent itself or one of its ancestors
    // through any relation.
    for (qint32 fill : parNivellFills) {
        // Searches downwards from each new child for the parent. With 10 already parent of 20,
        // defining 20 as parent of 10 starts at 10, adds its child 20 to the pending list, finds
        // it equal to the parent and throws before anything is stored.
        QList<qint32> pendents{fill};
        QSet<qint32> vistos;
        while (!pendents.isEmpty()) {
            const qint32 codi = pendents.takeLast();
            if (codi == parTagPare)
                throw Exception(QStringLiteral("DefineixRelacioPareFills ciclo=") + QString::number(parTagPare) + u'/'
                                + QString::number(fill));
            // A code reachable by two paths is expanded once.
            if (vistos.contains(codi))
                continue;
            vistos.insert(codi);
            const int r = DonaIndexPare(codi);
            if (r >= 0)
                pendents.append(fDefinicionsPareFills.at(r).Fills);
        }
    }
    tfZ72DefinicioPareFills d;
    d.Pare = parTagPare;
    d.Fills = parNivellFills;
    d.FillPredefinitDefecte = parTagPredefinitPerDefecte;
    // Zero means no predefined child; the default one takes effect when a group is loaded.
    d.FillPredefinitActual = 0;
    fDefinicionsPareFills.append(d);
}

QList<qint32> tZ72DretsAcces::DonaFills(qint32 parTagPare) const
{
    const int i = DonaIndexPare(parTagPare);
    return i < 0 ? QList<qint32>() : fDefinicionsPareFills.at(i).Fills;
}

qint32 tZ72DretsAcces::DonaFillPredefinitDefecte(qint32 parTagPare) const
{
    const int i = DonaIndexPare(parTagPare);
    return i < 0 ? 0 : fDefinicionsPareFills.at(i).FillPredefinitDefecte;
}

qint32 tZ72DretsAcces::DonaFillPredefinitActual(qint32 parTagPare) const
{
    const int i = DonaIndexPare(parTagPare);
    return i < 0 ? 0 : fDefinicionsPareFills.at(i).FillPredefinitActual;
}

// A relation declared with 0 as its default child has no predefined child to choose, so none of
// its children qualifies.
bool tZ72DretsAcces::EsNodePredefinible(qint32 parTag) const
{
    const int i = DonaIndexRelacioDeFill(parTag);
    return i >= 0 && fDefinicionsPareFills.at(i).FillPredefinitDefecte > 0;
}

bool tZ72DretsAcces::EsNodePredefinitActual(qint32 parTag) const
{
    const int i = DonaIndexRelacioDeFill(parTag);
    return i >= 0 && fDefinicionsPareFills.at(i).FillPredefinitActual == parTag;
}

// The relation is found from the child itself, so choosing one child replaces the sibling chosen
// before. A code that is nobody's child gives -1 and changes nothing.
void tZ72DretsAcces::PosaFillPredefinitActual(qint32 parFill)
{
    PosaFillPredefinitIndex(DonaIndexRelacioDeFill(parFill), parFill);
}

tZ72Acces tZ72DretsAcces::DonaMinimAcces(tZ72ConjuntAccessos parAccessos)
{
    for (int a = AcNingun; a <= AcNomesSupervisor; ++a)
        if (ConteAcces(parAccessos, tZ72Acces(a)))
            return tZ72Acces(a);
    return AcNingun;
}

// An empty set gives AcTotal here, whereas DonaMinimAcces gives AcNingun. A caller that may hold
// an empty set has to test it first, as AplicaLinies does with its read subset.
tZ72Acces tZ72DretsAcces::DonaMaximAcces(tZ72ConjuntAccessos parAccessos)
{
    for (int a = AcNomesSupervisor; a >= AcNingun; --a)
        if (ConteAcces(parAccessos, tZ72Acces(a)))
            return tZ72Acces(a);
    return AcTotal;
}

// A group that is missing or cannot be read ends here as empty text, so it gets its starting
// levels. That is why CarregaGrup calls this for built-in and blank names only and reads the
// installation's own groups itself.
void tZ72DretsAcces::CarregaConfiguracio(const QString& parNomGrupAccessos, bool parLlegirTambeDeDisc)
{
    QStringList linies;
    if (!parNomGrupAccessos.trimmed().isEmpty() && parLlegirTambeDeDisc) {
        bool trobat = false;
        QString text;
        LlegeixGrupAcces(parNomGrupAccessos, trobat, text);
        linies = LiniesDeText(text);
    }
    AplicaLinies(parNomGrupAccessos, linies);
}

void tZ72DretsAcces::CarregaConfiguracioDeText(const QString& parNomGrupAccessos, const QString& parText)
{
    AplicaLinies(parNomGrupAccessos,
                 parNomGrupAccessos.trimmed().isEmpty() ? QStringList() : LiniesDeText(parText));
}

// Works in passes: every node gets the starting level of the group, the stored lines change some
// of them, and then levels an operation does not admit are corrected. A line has the form
// code=letter,child: "1062=L,1232" gives 1062 read access and makes 1232 its predefined child.
void tZ72DretsAcces::AplicaLinies(const QString& parNomGrupAccessos, const QStringList& parLinies)
{
    NomGrupAcces = parNomGrupAccessos;
    const QString n = NomGrupEnCastella(parNomGrupAccessos);
    for (tfZ72DefinicioAcces& d : fDefinicionsAcces) {
        if (n == GrupAccesSupervisor) {
            d.AccesActual = DonaMaximAcces(d.AccessosPossibles);
        } else if (n == GrupAccesNomesLectura) {
            // Keeps just the levels up to read. An operation that admits AcLectura and AcTotal
            // starts at AcLectura, and one that admits AcNingun and AcTotal starts at AcNingun.
            const tZ72ConjuntAccessos lectura =
                d.AccessosPossibles & ConjuntAccessos({AcNingun, AcLectura});
            // Nothing at or below read: no access, never the highest level (see LimitaNomesLectura).
            d.AccesActual = lectura ? DonaMaximAcces(lectura) : AcNingun;
        } else if (n == GrupAccesSenseAcces) {
            d.AccesActual = DonaMinimAcces(d.AccessosPossibles);
        } else {
            d.AccesActual = d.AccesDefecte;
        }
    }
    for (tfZ72DefinicioPareFills& r : fDefinicionsPareFills)
        r.FillPredefinitActual = r.FillPredefinitDefecte;

    // When this holds, the stored lines can still change the predefined children but not the
    // levels.
    const bool nivellsFixos =
        parNomGrupAccessos == GrupAccesSupervisor || parNomGrupAccessos == GrupAccesSenseAcces;
    for (const QString& linia : parLinies) {
        const qsizetype igual = linia.indexOf(u'=');
        // A line without an equals sign counts as code 0, which covers the empty line that an
        // empty text produces.
        const qint32 codi = igual < 0 ? 0 : TextAEnter(linia.left(igual).trimmed());
        const QString resta = (igual < 0 ? linia : linia.mid(igual + 1)).trimmed();
        // Nothing between the equals sign and the comma means the level was not changed:
        // "1062=,1250" keeps the default level of 1062 and sets only its predefined child.
        // TextConfiguracio writes that form.
        const tZ72Acces nivell = resta.startsWith(u',') ? DonaAccesDefecte(codi) : AccesDeLletra(resta);
        if (!nivellsFixos)
            PosaAccesActualIndex(DonaIndexNode(codi), nivell);
        const qsizetype coma = resta.indexOf(u',');
        if (coma >= 0) {
            const qint32 fill = TextAEnter(resta.mid(coma + 1).trimmed());
            // Zero stands for no child, so the default one set above stays.
            if (fill != 0)
                PosaFillPredefinitIndex(DonaIndexPare(codi), fill);
        }
    }

    // Declarations may have changed since the group was stored. A level that is no longer possible
    // falls to the lowest one that is, not to the nearest.
    for (tfZ72DefinicioAcces& d : fDefinicionsAcces)
        if (!ConteAcces(d.AccessosPossibles, d.AccesActual))
            d.AccesActual = DonaMinimAcces(d.AccessosPossibles);
    // Has to come last, because both the stored lines and the correction just above can leave a
    // level higher than read.
    if (n == GrupAccesNomesLectura)
        LimitaNomesLectura();
}

// A read-only group never grants more than read on an operation whose level is a choice; an
// operation with one fixed level (no rights to choose) keeps it, as in every group.
void tZ72DretsAcces::LimitaNomesLectura()
{
    for (tfZ72DefinicioAcces& d : fDefinicionsAcces) {
        if (d.AccesActual <= AcLectura)
            continue;
        // A set with a single bit has no bit in common with itself minus one. An operation that
        // admits only AcTotal therefore keeps it, while one that admits AcNomesAlta and AcTotal
        // but not AcLectura drops to AcNingun.
        const bool unNivell = d.AccessosPossibles != 0 && (d.AccessosPossibles & (d.AccessosPossibles - 1)) == 0;
        if (unNivell && d.AccesActual != AcNomesSupervisor)
            continue;
        d.AccesActual = ConteAcces(d.AccessosPossibles, AcLectura) ? AcLectura : AcNingun;
    }
}

// Stores only what differs from the defaults, so an operation without a line follows its declared
// default, even if that default changes later.
QString tZ72DretsAcces::TextConfiguracio() const
{
    // The reference: the same declarations at their default levels and predefined children.
    tZ72DretsAcces referencia;
    referencia.Assign(this);
    // Assign brought the current levels along with the declarations; loading the default group
    // with no lines puts the copy back to its defaults.
    referencia.CarregaConfiguracioDeText(GrupAccesPredeterminat, QString());

    QStringList linies;
    // The reference level is limited by the defaults of the ancestors, but the level compared with
    // it is the node's own. A node at AcTotal whose parent defaults to AcLectura gets a line even
    // when AcTotal is its own default.
    for (const tfZ72DefinicioAcces& d : fDefinicionsAcces)
        if (d.AccesActual != referencia.QuinAccesHiHa(d.TagID, true))
            linies.append(QString::number(d.TagID) + u'=' + LletraAcces(d.AccesActual));
    for (const tfZ72DefinicioPareFills& r : fDefinicionsPareFills) {
        if (r.FillPredefinitActual == 0 || referencia.EsNodePredefinitActual(r.FillPredefinitActual))
            continue;
        const QString codiPare = QString::number(r.Pare);
        qsizetype l = -1;
        // The predefined child goes on its parent's line, not on one of its own. An existing
        // "1062=L" becomes "1062=L,1250"; without a line for 1062, "1062=" is added and becomes
        // "1062=,1250".
        for (qsizetype i = 0; i < linies.size(); ++i)
            if (linies.at(i).section(u'=', 0, 0) == codiPare) {
                l = i;
                break;
            }
        if (l < 0) {
            linies.append(codiPare + u'=');
            l = linies.size() - 1;
        }
        QString linia = linies.at(l);
        const qsizetype coma = linia.indexOf(u',');
        if (coma >= 0)
            linia.truncate(coma);
        linies[l] = linia + u',' + QString::number(r.FillPredefinitActual);
    }
    return linies.join(SeparadorLinies);
}

// Writes the levels as they stand now. After AjustaConfiguracioCarregada they are those of the
// session and no longer those of the group, so a tree to be saved must not have been adjusted.
void tZ72DretsAcces::GuardaConfiguracio()
{
    GravaGrupAcces(NomGrupAcces, TextConfiguracio());
}

void tZ72DretsAcces::AjustaConfiguracioCarregada()
{
    tZ72EstatAjustDrets estat;
    if (ExisteixGLOB()) {
        tZ72GLOB& glob = GLOB();
        tZ72DadesDeThread& principal = *glob.ThreadPrincipal;
        estat.EsSupervisor = glob.EsSupervisor();
        estat.EmpresaOberta = !principal.NumEmpresa().trimmed().isEmpty();
        if (!estat.EsSupervisor && principal.ConnexioEmpresa().Connected()) {
            // Trailing blanks are cut before the comparison, so only an agenda that is a single
            // dot, blanks after it aside, caps the rights at read. A supervisor is not subject to
            // it and the agenda is not even read.
            QString agenda = AgendaDeLaCopiaINI(principal);
            while (agenda.endsWith(u' '))
                agenda.chop(1);
            estat.AgendaNomesLectura = agenda == QLatin1String(".");
        }
    }
    estat.DretDepenentEmpresa = HooksDretsAcces().OnDonaDretAccesDepenentEmpresa;
    AjustaConfiguracioCarregada(estat);
    // The refresh comes after the adjustment so that menus and buttons are painted from the final
    // levels.
    if (HooksDretsAcces().OnRefrescaMenuIBotons)
        HooksDretsAcces().OnRefrescaMenuIBotons(*this);
}

// For anyone but a supervisor each step can only lower a level. Adjusting again after a company
// opens therefore cannot give back what was taken while it was closed; the group has to be loaded
// again, as RecarregaDretsAcces does.
void tZ72DretsAcces::AjustaConfiguracioCarregada(const tZ72EstatAjustDrets& parEstat)
{
    const bool supervisor = parEstat.EsSupervisor;
    for (tfZ72DefinicioAcces& d : fDefinicionsAcces) {
        const tZ72ConjuntAccessos possibles = d.AccessosPossibles;
        if (supervisor) {
            // The supervisor's level comes from what the operation admits, not from the loaded
            // group: full access if it admits AcTotal or AcNomesSupervisor, else read. If read is
            // not possible either, the test below takes the operation away.
            d.AccesActual = ConteAcces(possibles, AcNomesSupervisor) || ConteAcces(possibles, AcTotal) ? AcTotal
                                                                                                       : AcLectura;
        } else if (ConteAcces(possibles, AcNomesSupervisor)) {
            d.AccesActual = AcNingun;
            continue;
        }
        // A supervisor-only operation is shown to the supervisor as full access.
        if (!ConteAcces(possibles, AcNomesSupervisor) && !ConteAcces(possibles, d.AccesActual)) {
            // The level may have been set after the load, so one the operation does not admit
            // closes it here.
            d.AccesActual = AcNingun;
            continue;
        }
        // Each operation says whether it works with a company open, with none open, or both. The
        // two supervisor flags add to the plain ones: an operation with only
        // aoObertaNomesSupervisor is open to a supervisor with a company open and closed in every
        // other case.
        const bool disponible =
            parEstat.EmpresaOberta
                ? ConteDisponibilitat(d.Disponibilitat, aoOberta)
                      || (supervisor && ConteDisponibilitat(d.Disponibilitat, aoObertaNomesSupervisor))
                : ConteDisponibilitat(d.Disponibilitat, aoTancada)
                      || (supervisor && ConteDisponibilitat(d.Disponibilitat, aoTancadaNomesSupervisor));
        if (!disponible)
            d.AccesActual = AcNingun;
        if (parEstat.DretDepenentEmpresa) {
            // Starts at the current level, so a hook that returns true without writing to it
            // changes nothing.
            tZ72Acces forcat = d.AccesActual;
            // The company may take rights away, never add them.
            if (parEstat.DretDepenentEmpresa(d.TagID, forcat))
                d.AccesActual = std::min(d.AccesActual, forcat);
        }
        if (!supervisor && parEstat.AgendaNomesLectura && d.AccesActual > AcLectura)
            d.AccesActual = AcLectura;
    }
    // ModificaAcces may have raised levels since the load, so the read-only cap is applied once
    // more.
    if (!supervisor && NomGrupEnCastella(NomGrupAcces) == GrupAccesNomesLectura)
        LimitaNomesLectura();
}

void tZ72DretsAcces::Assign(const QObject* Source)
{
    // A null source fails the cast as well and throws. The QObject side, such as the owner, is not
    // copied.
    const auto* origen = dynamic_cast<const tZ72DretsAcces*>(Source);
    if (!origen)
        throw Exception(QStringLiteral("Assign de no tZ72DretsAcces"));
    if (origen == this)
        return;
    NomGrupAcces = origen->NomGrupAcces;
    fDefinicionsAcces = origen->fDefinicionsAcces;
    fDefinicionsPareFills = origen->fDefinicionsPareFills;
}

// --- Hooks and the program's tree ---

tZ72HooksDretsAcces& HooksDretsAcces()
{
    // Built on first call, so a product can fill the hooks in during start-up whatever the order
    // of static initialisation.
    static tZ72HooksDretsAcces hooks;
    return hooks;
}

// Creates an empty tree when there is none; until something is declared in it, every code answers
// AcNingun.
tZ72DretsAcces& DretsAccesPrograma()
{
    std::unique_ptr<tZ72DretsAcces>& drets = DretsPrograma();
    if (!drets)
        drets = std::make_unique<tZ72DretsAcces>();
    return *drets;
}

namespace {

void DeclaraAccesMarc(tZ72DretsAcces& parDrets, const tZ72AccesMarc& parAcces)
{
    // The framework's table writes the allowed levels and availabilities with their bit values,
    // the default level as a single bit.
    tZ72Acces defecte = AcNingun;
    // The default must be exactly one bit. A value of 4 is 1 << 2 and gives the level numbered 2,
    // while 6 combines two bits, matches none and leaves AcNingun.
    for (int a = AcNingun; a <= AcNomesSupervisor; ++a)
        if (parAcces.Defecte == (1 << a))
            defecte = tZ72Acces(a);
    parDrets.DefineixAcces(parAcces.Operacio, tZ72ConjuntAccessos(parAcces.Permesos), defecte,
                           tZ72ConjuntDisponibilitat(parAcces.Disponibilitat));
}

}  // namespace

void DefineixDretsAccesFramework(tZ72DretsAcces& parDrets)
{
    for (const tZ72AccesMarc& a : AccessosMarc())
        DeclaraAccesMarc(parDrets, a);
    // Throws if this relation already exists, so the function is meant for a tree that has not
    // been declared yet.
    parDrets.DefineixRelacioPareFills(1062, {1232, 1250, 1266}, 0);
    // The product comes last because a repeated code replaces the earlier declaration, which lets
    // it change a level the framework has set.
    if (HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces)
        HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces(parDrets);
}

namespace {

// Reads a stored group; false when it could not be read at all (no common database, a failed
// statement), as opposed to a group that is simply not there.
bool LlegeixGrupStorage(const QString& parNom, bool& trobat, QString& text)
{
    // Both outputs are cleared first, so they hold defined values on every failed path.
    trobat = false;
    text.clear();
    dal::Connection* comu = ConnexioComuOberta();
    if (!comu)
        return false;
    dal::Query q(*comu, QStringLiteral("SELECT A_ACCESO FROM ACCESOS WHERE A_NOMBRE=:nombre"));
    // Groups are stored under their Spanish name, so a built-in group given in another interface
    // language finds the same row.
    q.SetParam(QStringLiteral("nombre"), NomGrupEnCastella(parNom));
    if (!q.Open()) {
        qWarning().noquote() << QStringLiteral("Derechos de acceso: no se puede leer el grupo: ")
                                    + q.LastError().toString();
        return false;
    }
    // The read worked but there is no such group: true with trobat still false.
    if (q.Eof())
        return true;
    trobat = true;
    text = q.Value(0).toString();
    q.Close();
    return true;
}

// Tells the user, once per group name, that the group could not be read and nothing is open.
void AvisaGrupIllegible(const QString& parGrup)
{
    static QSet<QString> avisats;
    qWarning().noquote() << QStringLiteral("Derechos de acceso: grupo ilegible, sin acceso: ") + parGrup;
    // The log gets a line each time, but the user sees one message per group name for as long as
    // the program runs.
    if (avisats.contains(parGrup))
        return;
    avisats.insert(parGrup);
    MostraInformacio(QStringLiteral("No se pueden leer los derechos de acceso del grupo \u00ab%1\u00bb: "
                                    "no tiene acceso a ninguna operación.")
                         .arg(parGrup),
                     QString());
}

}  // namespace

void CarregaGrup(tZ72DretsAcces& parDrets, const QString& parGrup)
{
    if (ProgramaComple().isEmpty())
        DefineixDretsAccesFramework(parDrets);
    const QString n = NomGrupEnCastella(parGrup);
    // A blank or built-in name needs no stored row, since its starting levels come from the
    // declarations.
    if (parGrup.trimmed().isEmpty() || n == GrupAccesSupervisor || n == GrupAccesNomesLectura ||
        n == GrupAccesSenseAcces || n == GrupAccesPredeterminat) {
        parDrets.CarregaConfiguracio(parGrup, true);
    } else {
        // A group of the installation's own fails closed: when it cannot be read, or it is not
        // there (deleted, unknown name), nothing is open, never the default levels.
        bool trobat = false;
        QString text;
        const bool llegit = LlegeixGrupStorage(parGrup, trobat, text);
        if (!llegit || !trobat) {
            AvisaGrupIllegible(parGrup);
            parDrets.CarregaConfiguracioDeText(GrupAccesSenseAcces, QString());
        } else {
            parDrets.CarregaConfiguracioDeText(parGrup, text);
        }
    }
}

void RecarregaDretsAcces(const QString& parGrup)
{
    // The new tree is filled apart from the current one, so if loading throws, the program goes on
    // with the rights it had.
    auto nou = std::make_unique<tZ72DretsAcces>();
    CarregaGrup(*nou, parGrup);
    // In place before the adjustment, so the menu refresh at its end reads the new tree.
    DretsPrograma() = std::move(nou);
    DretsPrograma()->AjustaConfiguracioCarregada();
}

// --- Main menu and buttons ---

bool AplicaDretsAMenu(const tZ72DretsAcces& parDrets, QList<tZ72ElementMenuDrets>& parElements)
{
    // Items of parts not in this build have no declaration: disabled, without a warning each.
    const auto teDret = [&parDrets](qint32 parTag) {
        return parDrets.EstaDeclarat(parTag) && parDrets.QuinAccesHiHa(parTag, true) != AcNingun;
    };
    bool algun = false;
    for (tZ72ElementMenuDrets& e : parElements) {
        if (e.Caption == QLatin1String("-"))
            continue;
        e.Enabled = teDret(e.Tag);
        algun = algun || e.Enabled;
        if (e.SubElements.isEmpty())
            continue;
        bool algunSub = false;
        for (tZ72ElementMenuDrets& sub : e.SubElements) {
            if (sub.Caption == QLatin1String("-"))
                continue;
            sub.Enabled = teDret(sub.Tag);
            algunSub = algunSub || sub.Enabled;
        }
        // A submenu needs its own right and at least one granted entry: an item with access whose
        // entries are all closed is disabled too. Separators count for neither.
        e.Enabled = e.Enabled && algunSub;
    }
    return algun;
}

// Returns false when the rights do not govern the button, and parEnabled is then left untouched.
// Only buttons numbered 5 to 12 are governed.
bool EnabledBotoPerDrets(const tZ72DretsAcces& parDrets, const QString& parNomComponent, qint32 parTag,
                         bool& parEnabled)
{
    // The key of the main window's bar that the rights never govern.
    constexpr qint32 TagBotoLliure = 1050;
    if (parTag == TagBotoLliure)
        return false;
    const QString nom = parNomComponent.toUpper();
    const QString prefix = QStringLiteral("SPEEDBUTTON");
    if (!nom.startsWith(prefix))
        return false;
    bool esNumero = false;
    const int n = nom.mid(prefix.size()).toInt(&esNumero);
    // Writing the number back rejects other spellings of it: "SpeedButton05" parses as 5 but does
    // not equal "SPEEDBUTTON5".
    if (!esNumero || n < 5 || n > 12 || nom != prefix + QString::number(n))
        return false;
    parEnabled = parDrets.QuinAccesHiHa(parTag, true) != AcNingun;
    return true;
}

// --- Group names ---

QString NomGrupEnCastella(const QString& parNom)
{
    // Compares without case or accents against the built-in names in interface languages 1 and 2.
    // A name that matches none, such as a group of the installation's own, comes back unchanged.
    const QString buscat = MajusculesSenseAccents(parNom);
    const QStringList noms = GrupsAccesIntegrats();
    const QList<int> ids = IdTextsGrupsAccesIntegrats();
    for (int idioma = 1; idioma <= 2; ++idioma)
        for (int i = 0; i < ids.size(); ++i) {
            const QString text = TextIdiomaInterficie(idioma, ids.at(i));
            if (!text.isEmpty() && MajusculesSenseAccents(text) == buscat)
                return noms.at(i);
        }
    return parNom;
}

QString DonaNomAccesSegonsIdiomaActiu(const QString& parNomCastella)
{
    const qsizetype i = GrupsAccesIntegrats().indexOf(parNomCastella);
    return i < 0 ? parNomCastella : DonaTextIdioma(IdTextsGrupsAccesIntegrats().at(i));
}

// Compares the text exactly as displayed in the active language, unlike NomGrupEnCastella, which
// ignores case and accents.
QString DonaNomAccesEnCastella(const QString& parNomMostrat)
{
    const QList<int> ids = IdTextsGrupsAccesIntegrats();
    for (int i = 0; i < ids.size(); ++i)
        if (DonaTextIdioma(ids.at(i)) == parNomMostrat)
            return GrupsAccesIntegrats().at(i);
    return parNomMostrat;
}

// Tries the exact name, then the name trimmed and without case or accents, then its translations,
// so a variant spelling of a built-in name is recognised as well.
bool EsNomGrupIntegrat(const QString& parNom)
{
    const QStringList noms = GrupsAccesIntegrats();
    if (noms.contains(parNom))
        return true;
    const QString buscat = MajusculesSenseAccents(parNom.trimmed());
    for (const QString& n : noms)
        if (MajusculesSenseAccents(n) == buscat)
            return true;
    return noms.contains(NomGrupEnCastella(parNom.trimmed()));
}

// --- Storage ---

void LlegeixGrupAcces(const QString& parNom, bool& trobat, QString& text)
{
    // The result is dropped, so a group that cannot be read and one that does not exist both show
    // as trobat false. Code that must tell them apart calls LlegeixGrupStorage.
    LlegeixGrupStorage(parNom, trobat, text);
}

namespace {

// One attempt at the save. The lookup and the write share a transaction, and falla always throws,
// so no step runs after a failed one.
void GravaGrupAccesUnCop(const QString& nom, const QString& parText)
{
    dal::Connection& comu = GLOB().ThreadPrincipal->ConnexioComu();
    dal::Transaction t(comu);
    const auto falla = [&t](const dal::DbError& error) {
        t.Rollback();
        throw Exception(QStringLiteral("No se puede grabar el grupo de acceso: ") + error.message);
    };
    dal::Query existeix(comu, QStringLiteral("SELECT A_NOMBRE FROM ACCESOS WHERE A_NOMBRE=:nombre"), &t);
    existeix.SetParam(QStringLiteral("nombre"), nom);
    if (!existeix.Open())
        falla(existeix.LastError());
    const bool hiEs = !existeix.Eof();
    existeix.Close();
    dal::Query q(comu,
                 hiEs ? QStringLiteral("UPDATE ACCESOS SET A_ACCESO=:acceso WHERE A_NOMBRE=:nombre")
                      : QStringLiteral("INSERT INTO ACCESOS (A_NOMBRE,A_ACCESO) VALUES (:nombre,:acceso)"),
                 &t);
    q.SetParam(QStringLiteral("nombre"), nom);
    q.SetParam(QStringLiteral("acceso"), parText);
    if (!q.Exec())
        falla(q.LastError());
    if (!t.Commit())
        falla(t.LastError());
}

}  // namespace

void GravaGrupAcces(const QString& parNom, const QString& parText)
{
    // Without a name there is no row to write, and the save ends silently.
    if (parNom.isEmpty())
        return;
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal->ConnexioComu().Connected())
        throw Exception(QStringLiteral("No hay conexión con la base de datos común"));
    const QString nom = NomGrupEnCastella(parNom);
    // A lost connection is said as such and, when the person asks, mended and the save repeated.
    for (;;) {
        try {
            GravaGrupAccesUnCop(nom, parText);
            return;
        } catch (const Exception&) {
            // Only a lost connection is worth another attempt; any other failure goes to the
            // caller with its original message.
            if (!ConnexioPrincipalPerduda(false))
                throw;
            QString motiu;
            // A refusal or a failed reconnection ends the save with its reason. Otherwise the loop
            // repeats the whole attempt in a new transaction.
            if (!OfereixReconnexioDesant(QStringLiteral("el grupo de acceso ") + parNom, false, &motiu))
                throw Exception(motiu);
        }
    }
}

QString TaulaGrupsUsuaris()
{
    const QString prefix =
        ExisteixGLOB() ? (GLOB().Programa() == QLatin1String("FYRMOLA") ? QStringLiteral("LQ") : GLOB().Programa2())
                       : QString();
    const QString taula = prefix + QStringLiteral("ACU");
    // The name is joined into the SQL text, where a parameter cannot stand for a table. With no
    // global object the prefix is empty, so this throws instead of naming a table "ACU".
    if (!EsNomTaulaSegur(prefix))
        throw Exception(QStringLiteral("Código de módulo incorrecto para la tabla de accesos: ") + prefix);
    return taula;
}

namespace {

// The user's group in the company open on parEmpresa (the installation's supervisor aside).
QString GrupAccesEnEmpresa(dal::Connection& parEmpresa, const QString& parUsuari)
{
    // Without a company there are no assignments to read, so the answer is the group without
    // access, not the default one.
    if (!parEmpresa.Connected())
        return GrupAccesSenseAcces;
    dal::Query q(parEmpresa, QStringLiteral("SELECT A_GRUPO FROM ") + TaulaGrupsUsuaris()
                                 + QStringLiteral(" WHERE A_CODIGO=:usuario"));
    q.SetParam(QStringLiteral("usuario"), parUsuari);
    if (!q.Open()) {
        // Unreadable assignments: the least the user can have.
        qWarning().noquote() << QStringLiteral("Derechos de acceso: no se puede leer el grupo del usuario: ")
                                    + q.LastError().toString();
        return GrupAccesSenseAcces;
    }
    // A user with no row has simply not been assigned a group and gets the default one; only a
    // failed read takes access away.
    if (q.Eof())
        return GrupAccesPredeterminat;
    const QString grup = q.Value(0).toString().trimmed();
    q.Close();
    // Built-in groups need no row in the common database; any other name has to be found there.
    if (grup == GrupAccesSupervisor || grup == GrupAccesNomesLectura || grup == GrupAccesSenseAcces ||
        grup == GrupAccesPredeterminat)
        return grup;
    // A group that is not there (deleted, unknown) or cannot be read leaves the user without
    // access, never with the default group's levels.
    bool existeix = false;
    QString text;
    if (!LlegeixGrupStorage(grup, existeix, text) || !existeix) {
        AvisaGrupIllegible(grup);
        return GrupAccesSenseAcces;
    }
    return grup;
}

}  // namespace

void DonaGrupAccesUsuari(const QString& parUsuari, QString& parGrup)
{
    if (!ExisteixGLOB()) {
        parGrup = GrupAccesSenseAcces;
        return;
    }
    tZ72DadesDeThread& principal = *GLOB().ThreadPrincipal;
    // Tested before the company's table is read, so the installation's supervisor keeps the group
    // even with no company open.
    if (principal.EsSupervisorReal()) {
        parGrup = GrupAccesSupervisor;
        return;
    }
    parGrup = GrupAccesEnEmpresa(principal.ConnexioEmpresa(), parUsuari);
}

// Works on a temporary tree, so the rights in force in the program are not touched.
tZ72Acces NivellAccesEnEmpresa(dal::Connection& parEmpresa, const QString& parUsuari, qint32 parTag)
{
    if (!ExisteixGLOB())
        return AcNingun;
    const bool real = GLOB().ThreadPrincipal->EsSupervisorReal();
    const QString grup = real ? GrupAccesSupervisor : GrupAccesEnEmpresa(parEmpresa, parUsuari);
    tZ72DretsAcces drets;
    CarregaGrup(drets, grup);
    // The levels of that group with a company open; the open company's own settings have no say.
    tZ72EstatAjustDrets estat;
    // Belonging to the supervisor group in that company is enough to be adjusted as a supervisor
    // there.
    estat.EsSupervisor = real || grup == GrupAccesSupervisor;
    estat.EmpresaOberta = true;
    drets.AjustaConfiguracioCarregada(estat);
    // Asking first whether the code is declared avoids the logged warning; the answer is AcNingun
    // either way.
    return drets.EstaDeclarat(parTag) ? drets.QuinAccesHiHa(parTag, true) : AcNingun;
}

tZ72Acces NivellAccesEnEmpresa(const QString& parExercici, const QString& parNumEmpresa, qint32 parTag)
{
    if (!ExisteixGLOB())
        return AcNingun;
    tZ72DadesDeThread& principal = *GLOB().ThreadPrincipal;
    // A connection of its own, so the company open in the main thread stays as it is; it lasts
    // until this function returns.
    dal::Connection empresa;
    bool oberta = false;
    try {
        oberta = principal.ObraBDEmpresaDeterminada(principal.Identitat().Programa2, parExercici, parNumEmpresa, empresa)
                 && empresa.Connected();
    } catch (const std::exception&) {
        oberta = false;
    }
    // A company that does not open (gone, damaged): only the installation's supervisor acts on it.
    if (!oberta && !principal.EsSupervisorReal())
        return AcNingun;
    // The connection can be closed here only for the installation's supervisor, whose group is
    // settled without using it.
    return NivellAccesEnEmpresa(empresa, principal.LUsuari(), parTag);
}

QString DonaGrupAccesUsuari(const QString& parUsuari)
{
    QString grup;
    DonaGrupAccesUsuari(parUsuari, grup);
    return grup;
}

// --- Start-up ---

void InstallaDretsAcces(tZ72GLOB& parGlob)
{
    parGlob.OnCarregaDretsAcces = [](const QString& parGrup) { RecarregaDretsAcces(parGrup); };
    parGlob.OnDonaGrupAccesUsuari = [] { return DonaGrupAccesUsuari(GLOB().LUsuari()); };
    // The back ends that act on another company (restores, duplicates) ask the user's group there.
    parGlob.OnTeDretEnEmpresa = [](const QString& parExercici, const QString& parNumEmpresa, qint32 parTag) {
        // Any level above AcNingun counts as having the right, read access included.
        return NivellAccesEnEmpresa(parExercici, parNumEmpresa, parTag) != AcNingun;
    };
    // The maintenance windows' saves on a lost connection take the same way out as the rights' own saves.
    parGlob.OnOfereixReconnexioDesant = [](const QString& parQue, bool parEmpresa, QString* parMotiu) {
        return OfereixReconnexioDesant(parQue, parEmpresa, parMotiu);
    };
}

void InstallaDretsAccesArrenca(tZ72HooksArrenca& parHooks)
{
    // The tree is looked up at each call and not captured, because a reload may have replaced it.
    parHooks.DeclaraAcces = [](const tZ72AccesMarc& parAcces) { DeclaraAccesMarc(DretsAccesPrograma(), parAcces); };
    parHooks.DeclaraPare = [](int parPare, const QList<int>& parFills) {
        tZ72DretsAcces& drets = DretsAccesPrograma();
        // Start-up may run again on the same tree (a new login): the relation is already there.
        if (drets.DonaFills(parPare).isEmpty())
            drets.DefineixRelacioPareFills(parPare, parFills, 0);
    };
    parHooks.DeclaraAccessosProducte = [] {
        if (HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces)
            HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces(DretsAccesPrograma());
    };
}
