// The sending page's look-ups: F3 on the recipient, the group, the attachments and the address;
// the address chooser over the recipient's row; and the event-log entries of program mail.
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Core.RegistreEsdeveniments.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.TaulesMemoria.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.System.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

QString T(int parId, const char* parReserva) { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

// Null until the global state and its main thread context exist. The pointer is not owned, and
// callers test it before use.
tZ72DadesDeThread* Context() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

}  // namespace

// Returns pairs of caption and address list, the mapped e-mail field first. The list is empty for
// an unmapped table, a number that does not parse or a record that is not found.
QList<QPair<QString, QString>> TZ72Correspondencia::AdrecesDestinatari(tZ72DadesDeThread& parContext, const QString& parTaula,
                                                                      const QString& parNumero)
{
    QList<QPair<QString, QString>> r;
    const tZ72CampsDestinatari c = DonaCampsDestinatari(parTaula);
    bool ok = false;
    const qlonglong numero = parNumero.trimmed().toLongLong(&ok);
    // The dictionary check also protects the Taules.at call further down, which would throw on a
    // negative index turned into size_t.
    if (!c.Valid() || !ok || parContext.QuinaTaulaEs(parTaula) < 0)
        return r;
    // The table and key come from the recipient mapping, never from what was typed.
    dal::Query q(parContext.ConnexioEmpresa(),
                 L("SELECT * FROM ") + parTaula.trimmed().toUpper() + L(" WHERE ") + c.Clau + L("=:par1"));
    q.SetParam(L("par1"), numero);
    if (!q.Open() || q.Eof())
        return r;
    // Drops values without an @ and repeats of a value already listed, so the first caption wins.
    // The whole extracted text is compared: a field with one address and another with that address
    // plus a second one both stay.
    const auto afegeix = [&r](const QString& parCaption, const QString& parValor) {
        const QString adreces = ExtreuAdrecesEMail(parValor);
        if (!adreces.contains(u'@'))
            return;
        for (const auto& [caption, valor] : std::as_const(r))
            if (valor == adreces)
                return;
        r.append({parCaption, adreces});
    };
    if (!c.EMail.isEmpty() && q.FieldIndex(c.EMail) >= 0)
        afegeix(TextIdiomaOReserva(971, L("E-mail")), q.Value(c.EMail).toString());
    // Then every long text field and every line of every memo, in field order.
    const tZ72DefinicioCamps& camps = parContext.Taules.at(size_t(parContext.QuinaTaulaEs(parTaula))).DefCamps;
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = camps.Items(i);
        // Skips the field already offered first, and dictionary fields that the opened query does
        // not have.
        if (!camp || camp->NomCamp.compare(c.EMail, Qt::CaseInsensitive) == 0 || q.FieldIndex(camp->NomCamp) < 0)
            continue;
        // Text fields need a length of at least 10; one of 9 is passed over. A memo is cut into
        // lines, each tried separately under the same caption, so a memo can give several entries.
        if (camp->Tipus == tCaracter && camp->Longitud > 9)
            afegeix(camp->NomCamp, q.Value(camp->NomCamp).toString());
        else if (camp->Tipus == tMemorandum)
            for (const QString& linia : q.Value(camp->NomCamp).toString().split(u'\n'))
                afegeix(camp->NomCamp, linia);
    }
    q.Close();
    return r;
}

void TZ72Correspondencia::TriaEMailDestinatari()
{
    tZ72DadesDeThread* ctx = Context();
    if (!ctx || ENumero->text().trimmed().isEmpty())
        return;
    const QList<QPair<QString, QString>> adreces = AdrecesDestinatari(*ctx, TaulaDestinatari(), ENumero->text());
    if (adreces.isEmpty())
        return;
    // Both choosers answer with an index into adreces, or a negative number for no choice. The
    // range test that follows covers the hook's answer as well.
    const int triada = OnTriaAdreca ? OnTriaAdreca(adreces) : TriaAdrecaCerca(*ctx, adreces);
    if (triada < 0 || triada >= adreces.size())
        return;
    const QString actual = EEmail->text().trimmed();
    // The choice is added and does not replace: a field holding A becomes A;B when B is chosen. An
    // empty field gets B alone, without a separator.
    EEmail->setText(actual.isEmpty() ? adreces.at(triada).second : actual + u';' + adreces.at(triada).second);
    EEmail->setFocus();
    EEmail->end(false);
}

// Returns the index of the chosen entry in parAdreces, or -1 when the window is cancelled or the
// temporary table cannot be made or filled.
int TZ72Correspondencia::TriaAdrecaCerca(tZ72DadesDeThread& parContext, const QList<QPair<QString, QString>>& parAdreces)
{
    // The address lists as a table of their own, appended to the dictionary while the search
    // window shows it and cut off after.
    tZ72DefTaula entrada;
    entrada.Nom = L("EMAILS");
    entrada.TipusBaseDades = tZ72BD_Temporal;
    entrada.TitolFitxeriCamps = 9165;
    entrada.Color = ColorLlistaBlau;
    entrada.BusquedaNumColumnesFixes = 3;
    entrada.BusquedaNoConfigurable = true;
    entrada.DefCamps.PotTenirCampsExtra = false;
    // The order of these fields fixes the column numbers 0, 1 and 2 used by SetValue below, and
    // their lengths match the cuts to 12 and 50 characters.
    entrada.DefCamps.Add(L("ID"), tNumericPositiu, tcPrimarykey, 2, 0, d_Lectura);
    entrada.DefCamps.Add(L("CAMPO"), tCaracter, tcNormal, 12, 0, d_Lectura);
    entrada.DefCamps.Add(L("VALOR"), tCaracter, tcNormal, 50, 0, d_Lectura);
    entrada.DefCamps.NumCampsNoExtra = entrada.DefCamps.Count();
    // Takes the dictionary's length before the entry is added and cuts back to it on every way
    // out, the early returns included. With 40 tables the entry sits at index 40, and resize(40)
    // removes it.
    struct Diccionari {
        tZ72DadesDeThread& c;
        const size_t longitud;
        ~Diccionari()
        {
            if (c.Taules.size() > longitud)
                c.Taules.resize(longitud);
        }
    } diccionari{parContext, parContext.Taules.size()};
    parContext.Taules.push_back(entrada);

    // Declared after the guard, so it is destroyed first: the connection goes before the
    // dictionary entry. It has to outlive the search window's use, because ConnexioEspecial holds
    // a plain pointer to it.
    std::unique_ptr<LocalConnection> connexio;
    MemoryTable* taula = CreaTaulaTemporal(connexio, entrada, false);
    if (!taula)
        return -1;
    // At most 99 lists (the key's two digits); the full list is taken from here, not from the
    // row's shortened column.
    for (int i = 0; i < parAdreces.size() && i < 99; ++i) {
        if (!taula->Append())
            return -1;
        // Keys start at 1, so the entry at index 0 has key 1 and key 99 is the last that fits.
        taula->SetValue(0, i + 1);
        taula->SetValue(1, parAdreces.at(i).first.left(12));
        taula->SetValue(2, parAdreces.at(i).second.left(50));
        if (!taula->Post()) {
            // Discards the pending row before giving up; no half-filled list is shown.
            taula->Cancel();
            return -1;
        }
    }
    TZ72FinestraBuscar* busca = CreaFinestraBuscar();
    busca->Taules = {entrada.Nom};
    busca->ConnexioEspecial = &connexio->Connection();
    busca->SetMostrarF2(false);
    busca->SetMostrarEsborrarRegistre(false);
    int triada = -1;
    if (busca->MostraFinestra(L("CAMPO"), QString(), entrada.Nom) == BuscarResultatOK) {
        bool ok = false;
        const int id = busca->ValorResultat().trimmed().toInt(&ok);
        // The key comes back as text and is turned into an index: "3" gives 2. Text that is no
        // number, or a number outside the list, leaves -1.
        if (ok && id >= 1 && id <= parAdreces.size())
            triada = id - 1;
    }
    // The result has been read by now; the window is released whether or not something was chosen.
    busca->Allibera();
    return triada;
}

void TZ72Correspondencia::AfegeixFitxersAdjunts(const QStringList& parFitxers)
{
    for (const QString& fitxer : parFitxers) {
        // The attachment travels as a copy of its own: the original may change or go.
        const QString copia = tZ72FitxerTemporal::CreaFitxerTemporalManual();
        // QFile::copy refuses to overwrite, so a file already standing under the temporary name is
        // removed first. A copy that fails is reported by file name and the loop goes on with the
        // next file.
        QFile::remove(copia);
        if (copia.isEmpty() || !QFile::copy(fitxer, copia)) {
            Missatge(989, T(989, "No se ha podido copiar el archivo adjunto.") + u' ' + QFileInfo(fitxer).fileName());
            continue;
        }
        const QString nom = QFileInfo(fitxer).fileName();
        // The entry shows the original file name while its path is that of the copy.
        EAdjuntar->Add(nom, {{copia, true, nom}});
        // Leaves just the newest attachment selected: with three in the list, only index 2.
        for (int i = 0; i < EAdjuntar->Count(); ++i)
            EAdjuntar->Llista().SetSelected(i, i == EAdjuntar->Count() - 1);
    }
    Colloca();
}

void TZ72Correspondencia::BotoAdjuntClick()
{
    if (!EAdjuntar->isEnabled())
        return;
    EAdjuntar->setFocus();
    QStringList fitxers;
    if (OnTriaFitxers) {
        fitxers = OnTriaFitxers();
    } else {
        // The preselected filter has to match one of the entries in the filter string exactly.
        // Cancelling the dialog gives an empty list, and nothing is attached.
        QString filtre = L("Todos los archivos (*)");
        fitxers = QFileDialog::getOpenFileNames(this, windowTitle(), QString(),
                                                L("RTF (*.rtf);;Todos los archivos (*)"), &filtre);
    }
    AfegeixFitxersAdjunts(fitxers);
}

// Looks for a recipient in the two tables through the hook or the search window, then fills the
// page from the choice.
void TZ72Correspondencia::BuscaDestinatari()
{
    tZ72DadesDeThread* ctx = Context();
    if (!ctx)
        return;
    const QStringList taules{L("KDCLI"), L("KDVEN")};
    QString taula, valor;
    if (OnBusca) {
        if (!OnBusca(taules, taula, valor))
            return;
    } else {
        TZ72FinestraBuscar* busca = CreaFinestraBuscar();
        busca->Taules = taules;
        busca->SetMostrarF2(false);
        busca->SetMostrarEsborrarRegistre(false);
        const int r = busca->MostraFinestra(QString(), QString(), TaulaDestinatari());
        if (r == BuscarResultatOK) {
            valor = busca->ValorResultat().trimmed();
            taula = busca->ValorResultatTaula();
        }
        busca->Allibera();
    }
    // A cancelled search leaves valor empty and ends here, with the page unchanged. The chosen
    // table must also be in the dictionary and have a recipient mapping.
    if (valor.isEmpty() || ctx->QuinaTaulaEs(taula) < 0 || !DonaCampsDestinatari(taula).Valid())
        return;
    // The table is set first, because CarregaDestinatari receives only the number.
    ConfiguraNumeroDestinatari(taula);
    CarregaDestinatari(valor);
}

void TZ72Correspondencia::BuscaGrup()
{
    tZ72DadesDeThread* ctx = Context();
    if (!ctx)
        return;
    QString taula, valor;
    if (OnBusca) {
        if (!OnBusca({L("CORRESPGES")}, taula, valor))
            return;
    } else {
        TZ72FinestraBuscar* busca = CreaFinestraBuscar();
        busca->Taules = {L("CORRESPGES")};
        // The groups are read over the common connection, and the filter on G_USUARIO limits the
        // list to those of the logged-in user.
        busca->ConnexioEspecial = &ctx->ConnexioComu();
        tZ72ConficioFiltreBusca filtre;
        filtre.Camp = L("G_USUARIO");
        filtre.Valor = ctx->LUsuari().trimmed();
        busca->FiltresExterns.append(filtre);
        busca->SetMostrarF2(false);
        busca->SetMostrarEsborrarRegistre(false);
        if (busca->MostraFinestra(QString(), QString()) == BuscarResultatOK)
            valor = busca->ValorResultatColumna2().trimmed();
        busca->Allibera();
    }
    if (valor.isEmpty())
        return;
    // Filled before CarregaGrup, which is given no argument.
    ENumGrup->setText(valor);
    ENumGrup->setFocus();
    CarregaGrup();
}

// Chooses the look-up by the focused control. The attachment list and the editor are also tested
// as ancestors, since the focus may sit on a child widget inside them. Any other focus does
// nothing.
void TZ72Correspondencia::BotoF3ClickEnvios()
{
    QWidget* w = focusWidget();
    if (w == ENumero || w == EEmpresa)
        BuscaDestinatari();
    else if (w == ENumGrup)
        BuscaGrup();
    else if (w == EAdjuntar || EAdjuntar->isAncestorOf(w))
        BotoAdjuntClick();
    else if (w == EEmail)
        TriaEMailDestinatari();
    else if (w == EMissatge || EMissatge->isAncestorOf(w))
        InsereixCampMissatge();
}

void TZ72Correspondencia::InsereixCampMissatge()
{
    if (!EMissatgeBarraBotons)
        return;
    // The builder offers the recipients' columns: the merge fills them for each recipient.
    EMissatgeBarraBotons->MostrarTaula = fEnvioEnSerie ? fTaules : TaulaDestinatari();
    EMissatgeBarraBotons->BotoCAMPOSClick();
    EMissatge->setFocus();
}

// Writes an event-log entry for mail sent by the program itself; ordinary mail and kinds without a
// case leave none. The recipient is read from EEmail, so the field must still hold it at the time
// of the call.
void TZ72Correspondencia::RegistraEnviamentPrograma()
{
    tZ72DadesDeThread* ctx = Context();
    if (!ctx || TipusEnviamentAdjunts == teaNormal)
        return;
    const QString desti = L("E-mail Destino: ") + EEmail->text().trimmed();
    const QString ruta = L("Ruta Destino: E-MAIL");
    QStringList linies;
    int tipus = 0;
    switch (TipusEnviamentAdjunts) {
    case teaCopiaSeguretat_Imatges: tipus = 5; break;
    case teaCopiaSeguretat_Textos: tipus = 6; break;
    case teaCopiaSeguretat_Informes: tipus = 7; break;
    case teaCopiaSeguretat_Terminals: tipus = 8; break;
    case teaCopiaSeguretat: tipus = 4; break;
    case teaComunicacions: tipus = 9; break;
    case teaComptabilitzacio: tipus = 10; break;
    default: return;
    }
    // Types 4, 9 and 10 name the company and the year ahead of the route and recipient, four lines
    // in all; types 5 to 8 log just the last two. Numbers are padded to four digits, so 12 becomes
    // 0012, and longer ones stay whole.
    if (tipus == 4 || tipus >= 9)
        linies << L("Empresa: ") + ctx->NumEmpresa().trimmed().rightJustified(4, u'0') + u' ' + ctx->NomEmpresa().trimmed()
               << L("Ejercicio: ") + ctx->Exercici().trimmed().rightJustified(4, u'0');
    linies << ruta << desti;
    GravaRegistreEsdeveniments(tipus, linies);
}
