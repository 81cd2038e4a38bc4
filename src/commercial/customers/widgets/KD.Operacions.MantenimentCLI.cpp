/*
 * Drives the customers window together with the back end it installs in its constructor. The base
 * class leads; the overrides here call their base counterpart and add customer rules around it:
 * numbering limits, holiday dates, tax id warnings and the texts for refused deletes. Reading or
 * saving a record refills the summary grid, from whose text the information panels are then shown
 * or hidden, and reloads the page on show where that page has something to load. History
 * connections are made anew when the tables open and dropped when they close, after the grid that
 * reads them has been deactivated.
 */
#include "KD.Operacions.MantenimentCLI.h"
#include "KD.Defs.ObreDocument.h"

#include "KD.Informes.Cobraments.h"
#include "KD.Informes.Vendes.h"

#include "KD.Clients.Historic.h"
#include "KD.Defs.Funcions.h"
#include "KD.Llistes.Registres.KDRGCLF.h"
#include "KD.Mestres.Venedors.h"
#include "KD.Operacions.FilaEnfocada.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Tercers.Fitxer.h"
#include "KD.Tercers.Formulari.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "KD.Tractaments.KDARPE.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Format.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.System.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QToolButton>
#include "KD.Operacions.MantenimentCLI.Intern.h"

// Handed to ObreFinestraMDI by MostraClients; null until a window has been opened.
TKDCLMF* KDCLMF = nullptr;

using namespace KDCLMFIntern;

// ---------------------------------------------------------------------------------------------
// Back end

tKDCLMF_B::tKDCLMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDCLI");
}

void tKDCLMF_B::ObraTaules()
{
    NomTaula = QStringLiteral("KDCLI");
    TZ72MANTRF_B::ObraTaules();
}

// Takes one of three ways. Without a code editor the base insert runs as it is; a typed number is
// checked against the limit first; a blank number goes to AltaNumerada, which is given the base
// insert as a callback.
bool tKDCLMF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                     tZ72BDError& parTipusError)
{
    const int limit = LimitNumeroClient(Context());
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    if (!codi)
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    const QString text = codi->TextSenseFormat().trimmed();
    if (!text.isEmpty()) {
        // Read as a 64-bit value, so a long entry still compares as larger than the limit. The
        // limit itself is accepted: with 9999, number 9999 goes on to the insert and 10000 is
        // refused with the field named in parCampError.
        if (text.toLongLong() > limit) {
            parTipusError = bdErr_ClaveMaximaSuperada;
            parCampError = QStringLiteral("Codi");
            return false;
        }
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    }
    // The callback captures the error parameters by reference, so what the base insert reports
    // through them reaches the caller of this method too.
    return kdtercers::AltaNumerada(
        Taula->Connexio(), NumeracioClients(limit), codi,
        [&] { return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError); }, parCampError,
        parTipusError);
}

bool tKDCLMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    // Done ahead of the base save, so that the name is in place when the record is written.
    kdtercers::PosaNomPais(parLlistaObj, Taula.get(), QStringLiteral("C_PAIS"));
    return TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError);
}

bool tKDCLMF_B::Esborra()
{
    // Read before the delete is tried, because the handler needs the number and should not depend
    // on where the table stands after a failure.
    const int numero = Taula->FieldByName(QStringLiteral("C_NUMERO")).toInt();
    try {
        return TZ72MANTRF_B::Esborra();
    } catch (const Exception& e) {
        // The refusal is recognised by the word FOREIGN in the message, in upper or lower case.
        // Other errors are rethrown unchanged, with their own type and text.
        if (!e.message().toUpper().contains(QLatin1String("FOREIGN")))
            throw;
        const int text = MotiuNoEsborratClient(Taula->Connexio(), numero);
        throw Exception(TextIdiomaOReserva(text, TextMotiuNoEsborratClient(text)));
    }
}

// ---------------------------------------------------------------------------------------------
// Window

TKDCLMF::TKDCLMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDCLMF"));
    ColorMarcs = ColorMarcsClients;
    PosaTag(this, TextTitolClients);
    SetBackEnd(new tKDCLMF_B(this));

    Codi->CampTaula = QStringLiteral("C_NUMERO");
    Codi->SetTipus(tNumericPositiu);
    Codi->SetMaxLength(5);
    Codi->Longitud = 5;
    Codi->OnValida = [this](tZ72Edit*, QString& parText, bool parMissatges) {
        // With pre-customers kept apart, a number at or above their first one is refused.
        tZ72DadesDeThread* t = Principal();
        const QString n = parText.trimmed();
        // A blank number passes, since the back end accepts blank codes and numbers them itself.
        if (n.isEmpty() || !t || !PreclientsActius(t))
            return true;
        const int primer = t->ValorINI(QStringLiteral("I_NPRECLI")).toString().trimmed().toInt();
        // A setting of 9999 or less, which includes a blank one read as 0, turns this check off.
        // With 20000 configured, 19999 is accepted and 20000 refused. The message is shown just
        // when the caller asks for messages, but the refusal stands either way.
        if (primer > 9999 && n.toInt() >= primer) {
            if (parMissatges)
                MostraMissatge(Text(TextNumeroPreclients, "El número es de la numeración de los pre-clientes."), mtWarning,
                               mbOK, TagDretAccesFinestra, Text(179, "Atención"), bdAceptar);
            return false;
        }
        return true;
    };
    Descrip->CampTaula = QStringLiteral("C_EMPRESA");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(30);
    Descrip->Longitud = 30;
    Descrip->Majuscules = false;

    ConstrueixPaginaDades();
    ConstrueixResum();
    ConstrueixPaginaRegistres();
    ConstrueixPaginaMoviments();
    ConstrueixPaginaComptabilitat();

    // The signal covers the whole application, hence the isAncestorOf tests that confine the work
    // to this window's own fields. Passing this as context ends the connection when the window is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* parAntic, QWidget* parNou) {
        if (parNou && isAncestorOf(parNou) && qobject_cast<tZ72Edit*>(parNou)) {
            fUltimEnfocat = parNou;
            // The value on entry is kept so that ActualitzaBICDesDeIBAN has it to hand when the
            // field loses the focus.
            if (parNou->objectName() == QLatin1String("CCC_BCO"))
                fIBANAlEntrar = static_cast<tZ72Edit*>(parNou)->text().trimmed();
            // The accounting database is opened when the sub-account field is first entered, not
            // with the window. The flag is set before the attempt, so a failed opening is not
            // tried again at each focus change; ObraTaules clears it.
            if (parNou->objectName() == QLatin1String("SUBCTA") && !fSHaIntentatObrirDravik && Principal()) {
                fSHaIntentatObrirDravik = true;
                Principal()->ObraBDDRAVIKSiCal();
            }
        }
        if (parAntic && parAntic->objectName() == QLatin1String("CCC_BCO") && isAncestorOf(parAntic))
            ActualitzaBICDesDeIBAN();
        if (parNou && isAncestorOf(parNou))
            RefrescaBotonsSegonsPosicio();
    });
}

// Runs while the child widgets still exist, since Qt deletes them later in the base destructor.
// GridMovim can therefore be deactivated before the connections it reads go away.
TKDCLMF::~TKDCLMF()
{
    TancaConnexionsHistoric();
}

QString TKDCLMF::Text(int parId, const char* parReserva) const { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

// Finds a field by its object name at whatever depth it sits. The match is case sensitive ("Ruta"
// but "ALMACEN"), and the result is null when no field has that name.
tZ72Edit* TKDCLMF::Edit(const char* parNom) const { return findChild<tZ72Edit*>(QString::fromLatin1(parNom)); }

// Gives 0 for a blank or non-numeric code; BotoSUPClick relies on that to tell that there is no
// customer.
int TKDCLMF::NumeroClient() const { return Codi->TextSenseFormat().trimmed().toInt(); }

void TKDCLMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    kdtercers::PreparaBotonsTercer(*this,
                                   {.LletraA = "C", .TextA = "Copiar#Márgenes", .LletraB = "P", .TextB = "Precios#Especiales",
                                    .LletraC = "N", .TextC = "Buscar#por NIF", .ClicB = [this] { Boto2LinBClick(); },
                                    .ClicC = [this] { Boto2LinCClick(); }, .ClicD = [this] { Boto2LinDClick(); }, .MargeAnys = 4},
                                   BotoAnyAnterior, BotoAnySeguent);
    ColocaControls();
}

void TKDCLMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
    // The summary stands under the customer's own data, its panels beside its rows.
    if (GridMant) {
        const auto* ultim = Edit("UltimEdit");
        // The grid hangs 14 pixels below the last field: with that field's bottom at 400 it starts
        // at 414. Without the field it falls back to 440.
        const int y = ultim ? ultim->geometry().bottom() + 14 : 440;
        GridMant->setGeometry(16, y, 424, 6 * GridMant->DefaultRowHeight() + 6);
        // The grid ends at x 440 and the panels stand at 444. Steps of 22 pixels set panel 0 at y
        // + 24 and panel 4 at y + 112, so the list order of PanellsInfo must follow the order of
        // the summary rows.
        for (int i = 0; i < PanellsInfo.size(); ++i)
            PanellsInfo[i]->setGeometry(16 + 428, y + 24 + i * 22, 20, 20);
    }
}

void TKDCLMF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fCamps.CarregaIdioma();
    // The catalogue's text 32000 names a customer; the window keeps its own caption.
    setWindowTitle(QStringLiteral("Fichero de Clientes"));
    if (TitolFitxer) {
        TitolFitxer->setText(windowTitle());
        TitolFitxer->adjustSize();
    }
    if (LabelCodi)
        LabelCodi->SetCaption(Text(32003, "Número"));
    if (LabelDescrip)
        LabelDescrip->SetCaption(Text(32004, "&Empresa"));
    tZ72DadesDeThread* t = Principal();
    // The same field holds a discount or a margin according to this setting, so its label is
    // chosen at run time. That is why ObraTaules calls CarregaIdioma again once the tables are
    // open.
    const bool descompte = t && PreuVenda3EsDescompte(t);
    if (auto* l = findChild<tZ72Label*>(QStringLiteral("LLMargen")))
        l->SetCaption(descompte ? Text(32022, "% Descuento") : Text(32021, "Margen"));
    if (LExercicisTitol1)
        LExercicisTitol1->setText(Text(32090, "Ejercicio anterior"));
    if (LExercicisTitol2)
        LExercicisTitol2->setText(Text(32091, "Ejercicio actual"));
    if (GridMant) {
        static const int files[] = {32038, 32039, 32040, 32041, 32042};
        static const char* const reserva[] = {"Facturación", "Beneficio", "Riesgo", "Impagados", "Última venta"};
        for (int i = 0; i < 5; ++i)
            GridMant->SetCells(0, i, Text(files[i], reserva[i]));
    }
}

// The supervisor-only level is excluded by name besides the ordered comparison. Past that, the
// right to modify is enough in whatever state the window is; the right to insert counts just while
// a customer is being created.
bool TKDCLMF::PotEditar() const
{
    const tZ72Acces acces = NivellAccesOperacio(OperacioClients);
    if (acces < AcNomesAlta || acces == AcNomesSupervisor)
        return false;
    auto* self = const_cast<TKDCLMF*>(this);
    return self->TeDretModificar() || ((fEstat == etAltaPerReferencia || fEstat == etAlta) && self->TeDretAlta());
}

void TKDCLMF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    tZ72DadesDeThread* t = Principal();
    const bool sucre = t && ImpostSucreActiu(t);
    const bool carni = t && SectorCarniActiu(t);
    CBImpEsp->setVisible(sucre || carni);
    // One check box serves two taxes. If both are active the sugar caption wins, and the width is
    // adjusted afterwards because the two texts differ in length.
    CBImpEsp->SetCaption(sucre ? Text(32200, "I.B.Azucar") : Text(32205, "Imp. Cárnico"));
    CBImpEsp->AjustaAmplada();
    if (auto* e = Edit("IDIOMA")) {
        e->setVisible(t && IdiomesActius(t));
        // Asks for visibility relative to the panel, because isVisible would also be false while
        // the window or its page is hidden, and the label would then vanish beside a field that is
        // due to appear.
        if (auto* l = findChild<tZ72Label*>(QStringLiteral("LIDIOMA")))
            l->setVisible(e->isVisibleTo(PanellPrincipal));
    }
    ResetHistoric();
    fSerieForcadaPerVenedor = fRutaForcadaPerVenedor = fMagatzemForcatPerVenedor = false;
    fSHaIntentatObrirDravik = false;
    CarregaIdioma();
}

// Starts the history afresh: new connections that are not opened yet, zero years back, and no
// customer marked as loaded in the movements grid. Whether there is a previous year is decided
// once here, from the state of its connection, and OmpleResumClient uses the stored answer.
void TKDCLMF::ResetHistoric()
{
    TancaConnexionsHistoric();
    fConnexio_ANT = std::make_unique<dal::Connection>();
    fConnexio_ANT2 = std::make_unique<dal::Connection>();
    tZ72DadesDeThread* t = Principal();
    fHiHaAnyAnt = t && t->ConnexioEmpresaAnterior().Connected();
    fMostraOperacionsAnyAnterior = false;
    fNumAnysEnrera = 0;
    fGridMovimUltimClientCarregat.clear();
}

// Deactivates the grid first, as it may still be reading through these connections. It is called
// from the destructor, TancaTaules and ResetHistoric, so it must cope with connections already
// gone; afterwards both pointers are null until ResetHistoric makes new ones.
void TKDCLMF::TancaConnexionsHistoric()
{
    if (GridMovim)
        GridMovim->SetActive(false);
    for (auto* c : {&fConnexio_ANT, &fConnexio_ANT2}) {
        if (*c && (*c)->Connected())
            (*c)->Close();
        c->reset();
    }
    fConnexionsConta.Tanca();
}

void TKDCLMF::TancaTaules()
{
    // Both history grids stop before the base class closes the tables.
    if (GridMovim)
        GridMovim->SetActive(false);
    if (DBGridRegistres)
        DBGridRegistres->SetActive(false);
    TZ72MANTRF::TancaTaules();
    TancaConnexionsHistoric();
    if (Principal())
        Principal()->TancaBDDRAVIK();
}

void TKDCLMF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    // Forgets the tax id last warned about, so that the warning can come up again for the next
    // customer.
    fNif.Avisat.clear();
    if (GridMant)
        for (int i = 0; i < 5; ++i) {
            GridMant->SetCells(1, i, QString());
            GridMant->SetCells(2, i, QString());
        }
    fGridMovimUltimClientCarregat.clear();
    fTipusPreusEspecialsCLI = tePreuCap;
    fSerieForcadaPerVenedor = fRutaForcadaPerVenedor = fMagatzemForcatPerVenedor = false;
}

// Loads just the page on show, to spare queries for pages nobody is looking at. The summary is
// filled first, then the agent's impositions are applied to the fields of the record now read.
void TKDCLMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    fNif.Avisat.clear();
    OmpleResumClient();
    if (auto* v = Edit("NUM_VEN"))
        AplicaDadesVenedor(v->TextSenseFormat().trimmed());
    if (ImatgeWeb)
        ImatgeWeb->setVisible(Edit("WEB") && !Edit("WEB")->text().trimmed().isEmpty());
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments)
        CarregaMoviments();
    else if (pagina == FullRegistres)
        CarregaRegistres();
    else if (pagina == FullComptabilitat)
        CarregaSaldosComptables();
}

// The stored figures may have changed with the save, so the summary and the movements or balances
// on show are read again.
void TKDCLMF::NotificacioGravacioRegistre(tEstat parNouEstat)
{
    TZ72MANTRF::NotificacioGravacioRegistre(parNouEstat);
    OmpleResumClient();
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments)
        CarregaMoviments();
    else if (pagina == FullComptabilitat)
        CarregaSaldosComptables();
}

void TKDCLMF::AplicaDadesVenedor(const QString& parVenedor)
{
    // The three flags are members passed to the shared helper to note which fields the agent
    // imposes. The buttons are refreshed afterwards so that they follow the new state.
    kdtercers::AplicaDadesVenedor(parVenedor, Edit("SER_FAC"), Edit("Ruta"), Edit("ALMACEN"), fSerieForcadaPerVenedor,
                                  fRutaForcadaPerVenedor, fMagatzemForcatPerVenedor);
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::ActualitzaBICDesDeIBAN()
{
    kdtercers::CompletaBICDeIBAN(*this, Edit("CCC_BCO"), Edit("BIC_BCO"), Edit("ENT_BCO"), nullptr, fIBANAlEntrar);
}

void TKDCLMF::ComprovaNifRepetit(const QString& parNif)
{
    tZ72DadesDeThread* t = Principal();
    if (!t || parNif.trimmed().isEmpty())
        return;
    QVariant altre;
    try {
        // The current code goes along with the tax id, so that the lookup can tell this customer
        // from another one. A null result means there is nobody to report, and a failed lookup
        // shows its error and ends there.
        altre = RevisarNifRepetit(t->ConnexioEmpresa(), Codi->TextSenseFormat(), parNif.trimmed());
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    if (!altre.isNull())
        MostraMissatge(Text(TextNifRepetit, "Este NIF ya lo tiene el cliente") + u' ' + QString::number(altre.toInt()),
                       mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}

bool TKDCLMF::ValidaVacances()
{
    return kdtercers::ValidaVacances(*this, Edit("FINIVAC"), Edit("FFINVAC"));
}

// The holiday check stands before closing, before BotoINTClick and before Escape in FormKeyDown. A
// new way of leaving the record needs the same check, or incoherent dates could slip through it.
bool TKDCLMF::FormCloseQuery()
{
    if (!ValidaVacances())
        return false;
    return TZ72MANTRF::FormCloseQuery();
}

void TKDCLMF::BotoINTClick()
{
    if (!ValidaVacances())
        return;
    TZ72MANTRF::BotoINTClick();
}

void TKDCLMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Escape && !ValidaVacances()) {
        // Zeroing the key marks it as consumed.
        Key = 0;
        return;
    }
    // Plus and minus change the year shown, but not while a line edit has the focus, where they
    // are ordinary characters. If the button is hidden or disabled the key goes on to the base
    // class.
    if ((Key == Qt::Key_Plus || Key == Qt::Key_Minus) && !qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        QToolButton* b = Key == Qt::Key_Plus ? BotoAnySeguent : BotoAnyAnterior;
        if (b->isVisible() && b->isEnabled()) {
            b->click();
            Key = 0;
            return;
        }
    }
    // Backspace in an empty name while creating: the half-made customer goes away.
    if (Key == Qt::Key_Backspace && QApplication::focusWidget() == Descrip && Descrip->text().isEmpty()
        && (fEstat == etAlta || fEstat == etAltaPerReferencia) && BotoINI->isEnabled()) {
        try {
            // The window is emptied just when the back end confirms the delete. A refusal, already
            // reworded by the back end where a foreign key caused it, is shown and the customer
            // stays on screen.
            if (BackEnd()->Esborra()) {
                SetEstat(etBuit);
                SetPosicio(poMRCodi);
                PosaTotEnBlanc();
                EnfocaCodi();
            }
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        // The key is consumed whether or not the delete went through, so the base class does not
        // handle the same Backspace again.
        Key = 0;
        return;
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}

bool TKDCLMF::ExecutaAlta(tZ72BDError& parTipusError)
{
    if (TZ72MANTRF::ExecutaAlta(parTipusError))
        return true;
    // Explains the failure just when pre-customers are kept apart and the limit was the cause. In
    // the other cases the error type is left in parTipusError for the caller.
    if (parTipusError == bdErr_ClaveMaximaSuperada && Principal() && PreclientsActius(Principal()))
        MostraMissatge(Text(TextNumeroPreclients, "No queda ningún número libre por debajo de los pre-clientes."),
                       mtWarning, mbOK, TagDretAccesFinestra, Text(179, "Atención"), bdAceptar);
    return false;
}

// Special prices can be copied when a customer is created from another one. The question comes
// before the base class handles Enter, because the table still stands on the model then and its
// number can be read; the copy itself waits until the new customer exists.
bool TKDCLMF::CodiKeyDown(int parKey)
{
    const bool intro = parKey == Qt::Key_Return || parKey == Qt::Key_Enter;
    bool copiar = false;
    int model = -1;
    if (intro && fEstat == etAltaPerReferencia && Principal() && PreusEspecialsActius(Principal()) && BackEnd()->Taula) {
        model = BackEnd()->Taula->FieldByName(QStringLiteral("C_NUMERO")).toInt();
        copiar = MostraMissatge(Text(TextCopiarPreusEspecialsClient, "¿Copiar también los precios especiales del cliente?"),
                                mtConfirmation, mbYes | mbNo, TagDretAccesFinestra, windowTitle(), bdNo)
                 == mrYes;
    }
    const bool fet = TZ72MANTRF::CodiKeyDown(parKey);
    // Copies just when the insert went through: the state has left etAltaPerReferencia, the window
    // is not empty and the number is a new one. Creating 345 from 120 copies the prices of 120 to
    // 345, while a refused insert stays in the old state and copies nothing.
    if (copiar && fEstat != etAltaPerReferencia && fEstat != etBuit && NumeroClient() != model) {
        QString error;
        if (!CopiaPreusEspecialsClient(*Principal(), model, NumeroClient(), &error))
            MostraMissatge(QStringLiteral("No se han podido copiar los precios especiales: ") + error, mtError, mbOK,
                           TagDretAccesFinestra, windowTitle(), bdAceptar);
        // The customer may have special prices now, so their type is worked out again before the
        // buttons are refreshed.
        OmpleResumClient();
        RefrescaBotonsSegonsPosicio();
    }
    return fet;
}

void TKDCLMF::BotoSUPClick()
{
    if ((fEstat == etMostra || fEstat == etModificant) && NumeroClient() == 0)
        return;
    TZ72MANTRF::BotoSUPClick();
}

// --- Summary and panels -------------------------------------------------------------------------

void TKDCLMF::OmpleResumClient()
{
    tZ72DadesDeThread* t = Principal();
    if (!t || !GridMant || Codi->TextSenseFormat().trimmed().isEmpty() || !BackEnd()->Taula)
        return;
    try {
        // A failed query counts as having no special prices, so the rest of the summary is still
        // filled.
        fTipusPreusEspecialsCLI = HiHaPreusEspecials(*t, NumeroClient(), Edit("GRUPO")->TextSenseFormat().trimmed());
    } catch (const Exception&) {
        fTipusPreusEspecialsCLI = tePreuCap;
    }
    const bool facturacio = NivellAccesOperacio(39528) != AcNingun;
    const bool benefici = NivellAccesOperacio(39518) != AcNingun;
    Money fa, be;
    bool hiHa = false;
    if (fHiHaAnyAnt) {
        try {
            hiHa = ResumAnyAnterior(t->ConnexioEmpresaAnterior(), NumeroClient(), fa, be);
        } catch (const Exception&) {
            hiHa = false;
        }
    }
    GridMant->SetCells(1, 0, hiHa && facturacio ? FormataNumero(fa, 2) : QString());
    GridMant->SetCells(1, 1, hiHa && benefici ? FormataNumero(be, 2) : QString());
    tZ72Taula& taula = *BackEnd()->Taula;
    const auto moneda = [&](const char* camp) { return FormataNumero(VariantAMoneda(taula.FieldByName(QString::fromLatin1(camp))), 2); };
    GridMant->SetCells(2, 0, facturacio ? moneda("C_FAC_ANUA") : QString());
    GridMant->SetCells(2, 1, benefici ? moneda("C_BENEFI") : QString());
    GridMant->SetCells(2, 2, moneda("C_RIESGO"));
    GridMant->SetCells(2, 3, moneda("C_IMPAGADO"));
    const QVariant ultima = taula.FieldByName(QStringLiteral("C_ULT_VEN"));
    // The field may arrive as a date with time or as a plain date, and both are reduced to a date.
    // The ten characters of dd/MM/yyyy are padded on the left to 16, so ActualitzaPanells has to
    // trim the cell before parsing it.
    const QDate d = ultima.typeId() == QMetaType::QDateTime ? ultima.toDateTime().date() : ultima.toDate();
    GridMant->SetCells(2, 4, d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")).rightJustified(16) : QString());
    // Comes last because the panels take their state from the texts just written in the grid.
    ActualitzaPanells();
}

// Works from the grid's text and not from the table. Rows 0 to 3 light their panel when the amount
// is present and not zero, so a blank cell hides it.
void TKDCLMF::ActualitzaPanells()
{
    if (PanellsInfo.size() < 5 || !GridMant)
        return;
    const bool acces = NivellAccesOperacio(OperacioResumClient) != AcNingun && fEstat != etBuit;
    for (int i = 0; i < 4; ++i) {
        const QString v = GridMant->Cells(2, i).trimmed();
        PanellsInfo[i]->setVisible(acces && !v.isEmpty() && TextAMoneda(v).isZero() == false);
    }
    const QString data = GridMant->Cells(2, 4).trimmed();
    const QDate d = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    tZ72DadesDeThread* t = Principal();
    // The last sale counts when it falls in the open fiscal year: a sale of 15/03/2024 shows the
    // panel with year 2024 open and hides it with 2025.
    PanellsInfo[4]->setVisible(acces && d.isValid() && t && QString::number(d.year()) == t->Exercici());
    GridMant->setVisible(NivellAccesOperacio(OperacioResumClient) != AcNingun);
}

// The index is the summary row. Index 1, the gross margin, has no test of its own and is what
// remains for the last call, so a new panel needs its own branch before it.
void TKDCLMF::PanellInfoClick(int parIndex)
{
    SetPosicio(poMRBotons);
    EnfocaBotoINT();
    if (parIndex == 4) {
        if (NivellAccesOperacio(39528) == AcNingun || !Principal())
            return;
        // Looked up again in the database because the grid holds just the date, while opening the
        // document takes its series and number.
        const QVariantMap u = UltimaVenda(Principal()->ConnexioEmpresa(), NumeroClient());
        if (u.isEmpty())
            return;
        const QString serie = u.value(QStringLiteral("F_SERIE")).toString();
        const QString numero = u.value(QStringLiteral("F_NUM_FAC")).toString();
        if (OnKDMostraProces)
            OnKDMostraProces(true, QStringLiteral("C3"), serie, numero, QString::number(NumeroClient()));
        else
            AvisaNoDisponible(QStringLiteral("ventana de documentos de venta (factura %1/%2)").arg(serie, numero));
        return;
    }
    if (parIndex == 2) {
        MostraRiscClient(QString::number(NumeroClient()), Descrip ? Descrip->text() : QString());
        return;
    }
    if (parIndex == 3) {
        MostraImpagatsClient(QString::number(NumeroClient()), Descrip ? Descrip->text() : QString());
        return;
    }
    if (parIndex == 0) {
        MostraDiariVendesClient(QString::number(NumeroClient()), Descrip ? Descrip->text() : QString());
        return;
    }
    MostraMargeBrutClient(QString::number(NumeroClient()), Descrip ? Descrip->text() : QString());
}

// --- Web address ----------------------------------------------------------------------------------

bool TKDCLMF::event(QEvent* e)
{
    // The grid pointer is null until the movements page is built, and activation then goes
    // straight to the base class.
    if (e->type() != QEvent::WindowActivate || !GridMovim)
        return TZ72MANTRF::event(e);
    // The row is remembered by document number and line, not by position, because reading the
    // record again may move it. It has to be taken before the base call and restored after it.
    const tKDFilaEnfocada fila = GuardaFilaEnfocada(GridMovim, cmNumDoc, cmLinia);
    const bool fet = TZ72MANTRF::event(e);
    RestauraFilaEnfocada(GridMovim, fila, cmNumDoc, cmLinia);
    return fet;
}

// Labels have no click signal, so the release of the mouse button stands for the click. An object
// that is not a label casts to null, is not found in the list and goes on to the base class.
bool TKDCLMF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == ImatgeWeb) {
            PanellWebClick();
            return true;
        }
        const int i = PanellsInfo.indexOf(qobject_cast<QLabel*>(watched));
        if (i >= 0) {
            PanellInfoClick(i);
            return true;
        }
    }
    return TZ72MANTRF::eventFilter(watched, e);
}

void TKDCLMF::PanellWebClick()
{
    kdtercers::ObreWeb(*this, Edit("WEB"));
}

void MostraClients()
{
    ObreFinestraMDI(KDCLMF, OperacioClients);
}
