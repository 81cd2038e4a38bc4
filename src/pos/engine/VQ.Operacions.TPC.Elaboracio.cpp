/*
 * Works out which kitchen lines of a restaurant document changed and builds one ticket for each of
 * the kitchen printers 1 to 3. Grid lines and stored lines go through the same encoding into
 * fixed-width text keys with quantities, so comparing them comes down to matching keys and
 * subtracting. A run has two steps on one object: CalculaElaboracions takes the table and both
 * sets of lines from the model, then ImprimeixResultatCalculsElaboracions subtracts and prints.
 * The model may change in between; a different table at the second step is treated as a move.
 */
#include "VQ.Operacions.TPC.Elaboracio.h"

#include "VQ.Operacions.TPC.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <array>

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// These widths are the key's format: the encoders pad to them and the fDona* functions slice by
// them.
constexpr int kAmpladaCodi = 13;
constexpr int kAmpladaDescripcio = 30;
constexpr int kAmpladaComentari = 30;
constexpr int kIniciComentaris = 2 + kAmpladaCodi + kAmpladaDescripcio;  // 0-based position 45

QString Ajusta(const QString& parText, int parAmplada)
{
    // The last argument also cuts longer text, so the result has exactly parAmplada characters;
    // otherwise the fields after it would shift.
    return parText.leftJustified(parAmplada, u' ', true);
}

// Missing globals, main thread or value all give an empty string, which callers read as no printer
// configured.
QString ValorUsuari(const QString& parCamp)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return {};
    const QVariant v = GLOB().ThreadPrincipal->ValorUSU(parCamp);
    return v.isValid() && !EsVariantNull(v) ? v.toString().trimmed() : QString();
}

enum class tClasseLinia { Annex, Separador, Component, Article };

tClasseLinia Classe(const tVQLiniaElaboracio& l)
{
    const QString codi = l.Codi.trimmed();
    const QString descripcio = l.Descripcio.trimmed();
    // The order of the tests matters: a row with text but no code is an annex even if the text
    // starts with '*', so whatever gets past the first two tests has a code.
    if ((codi.isEmpty() && !descripcio.isEmpty()) || descripcio.startsWith(u'+'))
        return tClasseLinia::Annex;
    if (codi.isEmpty() && descripcio.isEmpty())
        return tClasseLinia::Separador;
    if (descripcio.startsWith(u'*'))
        return tClasseLinia::Component;
    return tClasseLinia::Article;
}

}  // namespace

// ---- tDadesComparacio ----

void tDadesComparacio::Clear()
{
    Strings.clear();
    Quantitats.clear();
    fIndex.clear();
    // An empty index matches an empty list, so Afegeix can extend it without a rebuild.
    fIndexAlDia = true;
}

int tDadesComparacio::IndexOf(const QString& parClau) const
{
    const QString clau = parClau.toUpper();
    // Strings is public and can change behind the index, so a hit is checked against the list; on
    // a mismatch the second pass rebuilds the index and looks again.
    for (int intent = 0; intent < 2; ++intent) {
        if (!fIndexAlDia || intent == 1) {
            fIndex.clear();
            // Runs backwards because insert replaces: with duplicate keys the lowest index is
            // written last and wins.
            for (int i = int(Strings.size()) - 1; i >= 0; --i)
                fIndex.insert(Strings.at(i).toUpper(), i);
            fIndexAlDia = true;
        }
        const int i = fIndex.value(clau, -1);
        if (i < 0)
            return -1;
        if (i < Strings.size() && Strings.at(i).compare(parClau, Qt::CaseInsensitive) == 0)
            return i;
        // A key was changed directly since the index was built: rebuild it once.
    }
    return -1;
}

QString tDadesComparacio::CodificaArticle(int parElaboracio, int parPrimersSegons, const QString& parCodi,
                                          const QString& parDescripcio)
{
    // Area 2, course 1, code "104" and description "Soup" give "21", "104" plus 10 spaces, and
    // "Soup" plus 26 spaces: 45 characters.
    return QString::number(parElaboracio % 10) + QString::number(parPrimersSegons % 10) +
           Ajusta(parCodi.trimmed(), kAmpladaCodi) + Ajusta(parDescripcio.trimmed(), kAmpladaDescripcio);
}

QString tDadesComparacio::CodificaComentari(const QString& parClau, const QString& parText)
{
    return parClau + Ajusta(parText.trimmed(), kAmpladaComentari);
}

// Rows with the same article and the same attached texts share one entry: quantities 2 and 1
// become 3.
int tDadesComparacio::Afegeix(const QString& parClau, Money parQuantitat)
{
    const int i = IndexOf(parClau);
    if (i >= 0) {
        SumaQuantitat(i, parQuantitat);
        return i;
    }
    Strings.append(parClau);
    Quantitats.append(parQuantitat);
    if (fIndexAlDia)
        fIndex.insert(parClau.toUpper(), int(Strings.size()) - 1);
    return int(Strings.size()) - 1;
}

void tDadesComparacio::AfegeixComentari(int parIndex, const QString& parText)
{
    Strings[parIndex] = CodificaComentari(Strings.at(parIndex), parText);
    fIndexAlDia = false;
}

void tDadesComparacio::AfegeixComentaris(int parIndex, const QString& parTexts)
{
    // Appended as it comes: parTexts must already be made of padded 30-character blocks to keep
    // the key aligned.
    Strings[parIndex] += parTexts;
    fIndexAlDia = false;
}

void tDadesComparacio::SumaQuantitat(int parIndex, Money parQuantitat)
{
    Quantitats[parIndex] = Quantitats.at(parIndex) + parQuantitat;
}

int tDadesComparacio::fDonaElaboracio(const QString& parClau)
{
    return parClau.isEmpty() ? 0 : TextAEnter(parClau.left(1));
}

int tDadesComparacio::fDonaPrimersSegons(const QString& parClau)
{
    return parClau.size() < 2 ? 0 : TextAEnter(parClau.mid(1, 1));
}

// The slice keeps its padding: "104" comes back with 10 trailing spaces.
QString tDadesComparacio::fDonaCodi(const QString& parClau) { return parClau.mid(2, kAmpladaCodi); }

QString tDadesComparacio::fDonaDescripcio(const QString& parClau)
{
    return parClau.mid(2 + kAmpladaCodi, kAmpladaDescripcio);
}

QString tDadesComparacio::fDonaComentaris(const QString& parClau) { return parClau.mid(kIniciComentaris); }

// ---- tVQElaboracio ----

bool tVQElaboracio::AreaAImpressora(int parElaboracio, int parImpressora)
{
    static constexpr std::array<int, 7> kImpressores{0b000, 0b001, 0b010, 0b100, 0b011, 0b101, 0b110};
    if (parElaboracio < 0 || parElaboracio > 6 || parImpressora < 1 || parImpressora > 3)
        return false;
    // Area 5 is 0b101: printers 1 and 3 test bits 0 and 2, which are set, while printer 2 tests
    // bit 1, which is not.
    return (kImpressores.at(size_t(parElaboracio)) & (1 << (parImpressora - 1))) != 0;
}

bool tVQElaboracio::Actiu()
{
    if (!ExisteixGLOB() || GLOB().Programa2B() != u"VQ")
        return false;
    for (int i = 1; i <= 3; ++i)
        if (!ValorUsuari(L("U_I_ELA") + QString::number(i)).isEmpty())
            return true;
    return false;
}

int tVQElaboracio::ElaboracioSeccio(const tVQTPC_Dades& parModel, int parSeccio)
{
    // Sections are looked up as three-digit text, 7 as "007". An unknown section or a non-numeric
    // area gives 0, which lets a head row take its areas from its components.
    const QString codi = QString::number(parSeccio).rightJustified(3, u'0');
    const int i = int(parModel.VQLlistaSeccionsELABORACIOCodi.indexOf(codi));
    if (i < 0 || i >= parModel.VQLlistaSeccionsELABORACIOFamilia.size())
        return 0;
    bool ok = false;
    const int area = parModel.VQLlistaSeccionsELABORACIOFamilia.at(i).trimmed().toInt(&ok);
    return ok ? area : 0;
}

QList<tVQLiniaElaboracio> tVQElaboracio::LiniesReixa(const tVQTPC_Dades& m)
{
    QList<tVQLiniaElaboracio> r;
    if (m.Reixa == nullptr)
        return r;
    for (int f = 0; f < m.Reixa->GetRowCount(); ++f) {
        // Just the last row may be dropped: a blank row higher up is the course separator and must
        // reach OmpleDadesComparacio.
        if (m.Reixa->EstaFilaBuida(f) && f == m.Reixa->GetRowCount() - 1)
            break;  // the empty row waiting for the next line
        tVQLiniaElaboracio l;
        l.Codi = m.Reixa->fGetCells(m.kColTPVCodi, f);
        l.Descripcio = m.Reixa->fGetCells(m.kColTPVDescripcio, f);
        l.Quantitat = TextAMoneda(m.Reixa->fGetCells(m.kColTPVQuantitat, f));
        l.Seccio = TextAEnter(m.Reixa->fGetCells(m.kColTPVSeccio, f));
        r.append(l);
    }
    return r;
}

QList<tVQLiniaElaboracio> tVQElaboracio::LiniesGuardades(const tVQTPC_Dades& m)
{
    QList<tVQLiniaElaboracio> r;
    for (const tVQTPC_B_DadesTPL& linia : m.DocumentAparcat.Linies)
        r.append({linia.V_CODIGO, linia.V_DESCRIP, linia.V_CANTIDAD, linia.V_SECCION});
    return r;
}

void tVQElaboracio::OmpleDadesComparacio(const QList<tVQLiniaElaboracio>& parLinies, const tVQTPC_Dades& parModel,
                                         tDadesComparacio& parDades)
{
    parDades.Clear();
    int plat = 1;
    const int n = int(parLinies.size());
    QList<int> areaDe;
    for (const tVQLiniaElaboracio& l : parLinies)
        areaDe.append(ElaboracioSeccio(parModel, l.Seccio));
    auto valida = [](int area) { return area >= 1 && area <= 6; };
    int i = 0;
    while (i < n) {
        const tVQLiniaElaboracio& cap = parLinies.at(i);
        const tClasseLinia classeCap = Classe(cap);
        if (classeCap == tClasseLinia::Annex) {
            ++i;
            continue;
        }
        if (classeCap == tClasseLinia::Separador) {
            // Heads after the first separator are course 2; further separators change nothing.
            plat = 2;
            ++i;
            continue;
        }
        std::array<QString, 7> claus;
        std::array<bool, 7> marques{};
        const int areaCap = areaDe.at(i);
        // A head with its own area gets one key. A head with area 0 gets six, because its
        // components decide which areas are used; keys left unmarked are not stored.
        for (int k = 1; k <= 6; ++k)
            if (areaCap == k || areaCap == 0)
                claus[size_t(k)] = tDadesComparacio::CodificaArticle(k, plat, cap.Codi, cap.Descripcio);
        const Money quantitat = cap.Quantitat;
        auto marca = [&](int area) {
            if (valida(area))
                marques[size_t(area)] = true;
        };
        int propietari = areaCap;
        int actual = i;
        ++i;
        if (i >= n) {
            marca(areaCap);
        } else {
            for (;;) {
                // An annex belongs to the nearest row above that is not an annex. Directly under a
                // head with area 0 there is no valid owner, so its text goes into no key.
                if (Classe(parLinies.at(actual)) != tClasseLinia::Annex)
                    propietari = areaDe.at(actual);
                // No mark is needed at the end of the list: the row just consumed has already
                // marked its area.
                if (i >= n)
                    break;
                const tVQLiniaElaboracio& seguent = parLinies.at(i);
                const tClasseLinia classe = Classe(seguent);
                if (classe == tClasseLinia::Annex) {
                    if (valida(propietari)) {
                        QString& clau = claus[size_t(propietari)];
                        clau = tDadesComparacio::CodificaComentari(clau, seguent.Descripcio);
                    }
                    marca(propietari);
                } else if (classe == tClasseLinia::Component && seguent.Quantitat == quantitat && areaCap == 0) {
                    // Example: a head with area 0 and quantity 2, followed by "*Soup" (area 1) and
                    // "*Steak" (area 3), both quantity 2, stores two entries of 2, each with its
                    // own component's text. A component with another quantity, or under a head
                    // that has an area, becomes a head itself.
                    const int area = areaDe.at(i);
                    if (valida(area)) {
                        QString& clau = claus[size_t(area)];
                        clau = tDadesComparacio::CodificaComentari(clau, seguent.Descripcio);
                    }
                    marca(area);
                } else {
                    marca(propietari);
                    break;  // the row is the next head
                }
                actual = i;
                ++i;
            }
        }
        for (int k = 1; k <= 6; ++k)
            if (!claus[size_t(k)].trimmed().isEmpty() && marques[size_t(k)])
                parDades.Afegeix(claus[size_t(k)], quantitat);
    }
}

void tVQElaboracio::CalculaElaboracions(tVQTPC_Dades& parModel)
{
    if (!Actiu())
        return;
    fTaulaInicial = parModel.DocumentAparcat.Capcalera.V_MESA;
    // The stored lines are turned into keys here, so this must run while the model still holds the
    // previous document; later changes to it don't alter the baseline.
    OmpleDadesComparacio(LiniesGuardades(parModel), parModel, DadesComparacioC);
    OmpleDadesComparacio(LiniesReixa(parModel), parModel, DadesComparacioR);
}

void tVQElaboracio::CalculaDiferencies()
{
    DadesComparacioD.Clear();
    for (int i = 0; i < DadesComparacioR.Count(); ++i) {
        const int j = DadesComparacioC.IndexOf(DadesComparacioR.Strings.at(i));
        // Stored 3 and now 5 gives 2; equal quantities give zero and are left out.
        const Money d = j < 0 ? DadesComparacioR.DonaQuantitat(i)
                              : DadesComparacioR.DonaQuantitat(i) - DadesComparacioC.DonaQuantitat(j);
        if (d.isZero())
            continue;
        // The key is the same: area, course, code and description followed by the attached texts.
        DadesComparacioD.Afegeix(DadesComparacioR.Strings.at(i), d);
    }
    // Keys gone from the grid come out negative, a stored 2 as -2. Changing an attached text
    // changes the key, so one article gives two entries: the new key at 1 and the old one at -1.
    for (int j = 0; j < DadesComparacioC.Count(); ++j)
        if (DadesComparacioR.IndexOf(DadesComparacioC.Strings.at(j)) < 0)
            DadesComparacioD.Afegeix(DadesComparacioC.Strings.at(j), Money() - DadesComparacioC.DonaQuantitat(j));
}

QString tVQElaboracio::TextLiniesImpressora(int parImpressora) const
{
    QString text;
    for (int i = 0; i < DadesComparacioD.Count(); ++i) {
        const int area = DadesComparacioD.DonaElaboracio(i);
        // Areas 4 to 6 select two printers, so their entries go into both texts.
        if (area == 0 || !AreaAImpressora(area, parImpressora))
            continue;
        text += DadesComparacioD.Strings.at(i) + QChar(1) + MonedaATextAmbPunt(DadesComparacioD.DonaQuantitat(i)) + QChar(2);
    }
    return text;
}

tZ72Opcions tVQElaboracio::OpcionsImpressora(int parImpressora, tVQTPC_Dades& parModel) const
{
    tZ72Opcions o;
    const QString linies = TextLiniesImpressora(parImpressora);
    // Empty options mean nothing to print, which ImprimeixElaboracioImpressora counts as success.
    if (linies.isEmpty())
        return o;
    const tVQTPC_B_DadesTPV& cap = parModel.DocumentAparcat.Capcalera;
    QString nomCambrer;
    {
        dal::Query q(tVQTPC_B::Connexio(), L("SELECT V_NOMBRE FROM KDVEN WHERE V_NUMERO=:NUM"));
        q.SetParam(L("NUM"), cap.V_VEN_CAM);
        if (q.Open() && !q.Eof() && !EsVariantNull(q.Value(0)))
            nomCambrer = q.Value(0).toString().trimmed();
    }
    o.fPosaValorOpcio(L("Lineas"), linies);
    o.fPosaValorOpcio(L("NumeroElaboracion"), parImpressora);
    o.fPosaValorOpcio(L("NumeroAparcado"), cap.V_NUM_CAP);
    o.fPosaValorOpcio(L("NumeroCamarero"), cap.V_VEN_CAM);
    o.fPosaValorOpcio(L("NombreCamarero"), nomCambrer);
    o.fPosaValorOpcio(L("NumeroPersonas"), cap.V_PERSONAS);
    // A non-zero fTaulaInicial means a move here: from table 4 to 9, NumeroMesa is 4 and
    // NumeroMesaCambio is 9. Otherwise they are the current table and 0.
    o.fPosaValorOpcio(L("NumeroMesa"), fTaulaInicial != 0 ? fTaulaInicial : cap.V_MESA);
    o.fPosaValorOpcio(L("NumeroMesaCambio"), fTaulaInicial != 0 ? cap.V_MESA : 0);
    return o;
}

bool tVQElaboracio::ImprimeixElaboracioImpressora(int parImpressora, tVQTPC_Dades& parModel)
{
    tZ72Opcions o = OpcionsImpressora(parImpressora, parModel);
    if (o.Count() == 0)
        return true;
    // With no callback set, a ticket that has lines counts as failed.
    if (!OnImprimirElaboracio)
        return false;
    return OnImprimirElaboracio(o);
}

QStringList tVQElaboracio::ImprimeixResultatCalculsElaboracions(tVQTPC_Dades& parModel)
{
    QStringList fallides;
    if (!Actiu())
        return fallides;
    const int taula = parModel.DocumentAparcat.Capcalera.V_MESA;
    // With the baseline cleared, the grid's full quantities print and nothing comes out negative.
    // An unchanged table is reset to 0 because OpcionsImpressora reads any other value as a move.
    if (fTaulaInicial != 0 && fTaulaInicial != taula)
        DadesComparacioC.Clear();  // moved to another table: everything goes as new, with both tables
    else if (fTaulaInicial == taula)
        fTaulaInicial = 0;
    CalculaDiferencies();
    for (int impressora = 1; impressora <= 3; ++impressora) {
        // A failed printer does not stop the remaining ones.
        if (ImprimeixElaboracioImpressora(impressora, parModel))
            continue;
        const QString nom = ValorUsuari(L("U_I_ELA") + QString::number(impressora));
        if (!nom.isEmpty())
            fallides.append(nom);
    }
    return fallides;
}

QStringList tVQElaboracio::ProcessaElaboracions(tVQTPC_Dades& parModel)
{
    if (!ExisteixGLOB() || GLOB().Programa2B() != u"VQ")
        return {};
    // Both steps see the same model, so no move is detected; with the grid emptied beforehand, the
    // stored lines come out as negative quantities.
    tVQElaboracio e;
    e.CalculaElaboracions(parModel);
    return e.ImprimeixResultatCalculsElaboracions(parModel);
}
