#include "VQ.Operacions.OpcionsTPV.h"

#include "VQ.Defs.Restaurant.h"
#include "VQ.Operacions.MantenimentTerminal_B.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.FinestresDef.h"
#include "Z72.Util.Hooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

QString L(const char* text) { return QString::fromUtf8(text); }
QString T(int id, const char* defecte) { return tZ72TextosFinestra::Text(id, QString::fromUtf8(defecte)); }

constexpr TColor kColorMarcs = 0x00EA7500;
constexpr quint8 kAmbitEnllacHotel = 3;

tZ72Marc* Marc(QWidget* pare, const char* nom, const QRect& g)
{
    auto* m = new tZ72Marc(pare);
    m->setObjectName(L(nom));
    m->setGeometry(g);
    m->SetColorMarc(kColorMarcs);
    return m;
}

tZ72Edit* Edit(QWidget* pare, const char* nom, const char* camp, int longitud, tZ72TipusDada tipus, const QRect& g)
{
    auto* e = new tZ72Edit(pare);
    e->setObjectName(L(nom));
    e->CampTaula = L(camp);
    e->SetTipus(tipus);
    e->SetMaxLength(longitud);
    e->Longitud = longitud;
    e->setGeometry(g.x(), g.y(), g.width(), e->height());
    return e;
}

}  // namespace

TVQTPCOF::TVQTPCOF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72DatosInicialesMFF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(L("VQTPCOF"));
    // The settings row is reached through the company's name, as in the initial data; only the
    // point-of-sale options are edited here.
    QWidget* pagina = PanellPrincipal;
    auto etiqueta = [this](QWidget* pare, const char* nom, int x, int y, int id, const char* defecte, QWidget* buddy) {
        auto* l = new tZ72Label(pare);
        l->setObjectName(L(nom));
        l->move(x, y);
        l->setBuddy(buddy);
        fTextos.Afegeix(l, id, QString::fromUtf8(defecte));
        return l;
    };

    auto* factures = Marc(pagina, "MarcFacturesSimplificades", QRect(13, 78, 450, 420));
    fTextos.Afegeix(factures, 51203, L("Facturas Simplificadas"));
    RBFacturacioIG = new tZ72RadioGroup(factures);
    RBFacturacioIG->setObjectName(L("RBFacturacioIG"));
    RBFacturacioIG->SetMostraTitol(false);
    RBFacturacioIG->SetAmagaMarcs(true);
    RBFacturacioIG->SetColumns(2);
    RBFacturacioIG->SetItems({L("Individual"), L("Global")});
    RBFacturacioIG->SetItemsFitxer({L("I"), L("G")});
    RBFacturacioIG->CampTaula = L("I_FACT_TIC");
    RBFacturacioIG->setGeometry(190, 18, 260, 30);
    RBFacturacioIG->OnClick = [this](tZ72RadioGroup*) { RBFacturacioIGClick(); };
    etiqueta(factures, "LabelFacturacioIG", 10, 26, 51204, "Agrupación Fact.S.", RBFacturacioIG);

    SerieFactura = Edit(factures, "SerieFactura", "I_SER_FACT", 1, tCaracter, QRect(190, 56, 30, 24));
    SerieFactura->Majuscules = true;
    etiqueta(factures, "LabelSerieFactura", 10, 59, 51207, "Serie Facturación", SerieFactura);
    SerieFactura->OnValida = [this](tZ72Edit*, QString& valor, bool missatges) {
        int r = ValidaSerieFacturacio(valor, RBFacturacioIG->ValorCampAFitxer() == QLatin1String("G"));
        if (r == 51228 && missatges)
            MostraMissatge(T(51228, "Serie no válida"), mtWarning, mbOK, 0, windowTitle(), bdAceptar);
        // The tickets never number in a series the invoices take.
        if (r == 0 && ExisteixGLOB() && GLOB().ThreadPrincipal)
            r = ComprovaSerieFacturesSimplificades(GLOB().ThreadPrincipal->ConnexioEmpresa(), valor);
        if (r == 51242 && missatges)
            MostraMissatge(T(51242, "La serie %1 es la de las facturas de los clientes: las facturas "
                                    "simplificadas llevan otra serie.")
                               .arg(valor.trimmed().toUpper()),
                           mtWarning, mbOK, 0, windowTitle(), bdAceptar);
        return r == 0;
    };
    NumeroTicket = Edit(factures, "NumeroTicket", "I_N_TICKET", 6, tNumericPositiu, QRect(190, 86, 80, 24));
    LabelNumeroTicket = etiqueta(factures, "LabelNumeroTicket", 10, 89, 51208, "NºFactura Simplificada", NumeroTicket);

    struct {
        const char* nom;
        const char* camp;
        int text;
        const char* defecte;
    } caselles[] = {
        {"PreguntarDescompte", "I_PRG_DTO", 51209, "Preguntar Descuento"},
        {"PreguntarQuantitat", "I_PRG_CANT", 51210, "Preguntar Cantidad"},
        {"PosibilitatCanviPreu", "I_CAMB_PRE", 51211, "Posibilidad Cambio Precio"},
        {"PreguntarDescompteGlobal", "I_PRG_DTOG", 51212, "Preguntar Descuento Global"},
        {"PreguntarImportCobrat", "I_PRG_IMPC", 51213, "Preguntar Importe Cobrado"},
        // Stored in the company column defined for this setting.
        {"EnviarCocinaBodega", "I_PRG_ITCK", 51214, "Incluir en Elaboración 1/2/3"},
        {"HoraVenda", "I_PRN_HORA", 51215, "Imprimir hora de la venta"},
        {"DetallarIVA", "I_PRN_DIVA", 51216, "Imprimir Detalle del I.V.A."},
        {"DetallarCanvi", "I_PRN_DCAM", 51217, "Imprimir Detalle del Cambio"},
        {"PreguntaVendaTaulell", "I_REC_FACT", 51238, "Ventas desde Mostrador"},
    };
    int y = 122;
    for (const auto& c : caselles) {
        auto* check = new tZ72CheckBox(factures);
        check->setObjectName(L(c.nom));
        check->CampTaula = L(c.camp);
        check->move(20, y);
        fTextos.Afegeix(check, c.text, QString::fromUtf8(c.defecte));
        Preguntes << check;
        y += 28;
    }
    EnviarCocinaBodega = Preguntes[5];
    PreguntaVendaTaulell = Preguntes.last();
    PreguntaVendaTaulell->ItemFitxerValorChecked = L("M");

    auto* missatges = Marc(pagina, "MarcMissatges", QRect(470, 78, 400, 140));
    fTextos.Afegeix(missatges, 51218, L("Mensajes"));
    ComentariTicket = Edit(missatges, "ComentariTicket", "I_COM_TICK", 40, tCaracter, QRect(10, 44, 380, 24));
    etiqueta(missatges, "LabelComentariTicket", 10, 24, 51219, "Comentario de la Factura Simplificada", ComentariTicket);
    DisplayPrimeraLinea = Edit(missatges, "DisplayPrimeraLinea", "I_DSP_1LIN", 20, tCaracter, QRect(170, 76, 220, 24));
    etiqueta(missatges, "LabelDisplay1", 10, 79, 51220, "Display Primera Línea", DisplayPrimeraLinea);
    DisplaySegonaLinea = Edit(missatges, "DisplaySegonaLinea", "I_DSP_2LIN", 20, tCaracter, QRect(170, 106, 220, 24));
    etiqueta(missatges, "LabelDisplay2", 10, 109, 51221, "Display Segunda Líniea", DisplaySegonaLinea);

    auto* hotel = Marc(pagina, "MarcMarpul", QRect(470, 226, 400, 200));
    fTextos.Afegeix(hotel, 51222, L("Marpul"));
    NEmpHotel = Edit(hotel, "NEmpHotel", "", 4, tCaracter, QRect(190, 26, 80, 24));
    etiqueta(hotel, "LabelNEmpHotel", 10, 29, 51223, "Nº Empresa", NEmpHotel);
    NEmpHotelMuskelo = Edit(hotel, "NEmpHotelMuskelo", "", 3, tCaracter, QRect(190, 56, 80, 24));
    auto* lMuskelo = etiqueta(hotel, "LabelNEmpHotelMuskelo", 10, 59, 51240, "Nº Empresa Muskelo", NEmpHotelMuskelo);
    CarpetaHotelMuskelo = Edit(hotel, "CarpetaHotelMuskelo", "", 100, tCaracter, QRect(190, 86, 200, 24));
    auto* lCarpeta = etiqueta(hotel, "LabelCarpetaHotelMuskelo", 10, 89, 51241, "Carpeta Datos Muskelo", CarpetaHotelMuskelo);
    PreuVenda = Edit(hotel, "PreuVenda", "I_HOT_PV", 1, tNumericPositiu, QRect(190, 116, 40, 24));
    etiqueta(hotel, "LabelPreuVenda", 10, 119, 51224, "Precios Venta", PreuVenda);
    PreuVenda->OnValida = [this](tZ72Edit*, QString& valor, bool missatges) {
        if (!PreuVendaValid(valor.trimmed().toInt())) {
            if (missatges)
                MostraMissatge(T(51206, "Nivel de precios no válido"), mtWarning, mbOK, 0, windowTitle(), bdAceptar);
            return false;
        }
        if (valor.trimmed().toInt() == 0) {
            Departament->clear();
            DescHotel->clear();
        }
        return true;
    };
    Departament = Edit(hotel, "Departament", "I_HOT_DEP", 1, tNumericPositiu, QRect(190, 146, 40, 24));
    etiqueta(hotel, "LabelDepartament", 10, 149, 51225, "Nº Departamento", Departament);
    DescHotel = Edit(hotel, "DescHotel", "I_HOT_DESC", 20, tCaracter, QRect(240, 146, 150, 24));
    etiqueta(hotel, "LabelDescHotel", 240, 128, 51226, "Descripción", DescHotel)->hide();
    // The older-generation hotel program takes its number and data folder instead of a company.
    const bool antic = ExisteixProgramaHotel();
    NEmpHotel->setVisible(!antic);
    hotel->findChild<tZ72Label*>(L("LabelNEmpHotel"))->setVisible(!antic);
    for (QWidget* w : {static_cast<QWidget*>(NEmpHotelMuskelo), static_cast<QWidget*>(CarpetaHotelMuskelo),
                       static_cast<QWidget*>(lMuskelo), static_cast<QWidget*>(lCarpeta)})
        w->setVisible(antic);
}

void TVQTPCOF::FormCreate()
{
    tZ72DatosInicialesMFF::FormCreate();
    NoMostrarPestanyesCampsExtra = true;
    PosaUltimControl(DescHotel);
    CarregaIdioma();
    // The smallest screen of the program is 1024 wide.

}

void TVQTPCOF::CarregaIdioma()
{
    tZ72DatosInicialesMFF::CarregaIdioma();
    fTextos.Aplica();
    setWindowTitle(T(50007, "Opciones y Parámetros T.P.V."));
    if (TitolFitxer) {
        TitolFitxer->setText(windowTitle());
        TitolFitxer->adjustSize();
    }
    ColocaControls();
}

void TVQTPCOF::ColocaControls()
{
    tZ72DatosInicialesMFF::ColocaControls();
    // The long title stays within the smallest screen.
    if (TitolFitxer && TitolFitxer->geometry().right() > 950)
        TitolFitxer->move(qMax(0, 950 - TitolFitxer->width()), TitolFitxer->y());
    // The options take the whole page below the company's name.
    if (PanellPrincipal && RBFacturacioIG) {
        const int baix = RBFacturacioIG->parentWidget()->geometry().bottom() + 8;
        if (PanellPrincipal->height() < baix)
            PanellPrincipal->resize(PanellPrincipal->width(), baix);
    }
}

void TVQTPCOF::ObraTaules()
{
    tZ72DatosInicialesMFF::ObraTaules();
    if (ExisteixGLOB() && GLOB().ThreadPrincipal && GLOB().ThreadPrincipal->ConnexioEmpresa().Connected())
        fHiHaTickets = HiHaTickets(GLOB().ThreadPrincipal->ConnexioEmpresa());
    RefrescaBotonsSegonsPosicio();
}

void TVQTPCOF::NotificacioLecturaRegistre()
{
    tZ72DatosInicialesMFF::NotificacioLecturaRegistre();
    fFacturacioCarregada = RBFacturacioIG->ValorCampAFitxer();
    fNumeroTicketCarregat = NumeroTicket->text();
    if (fFacturacioCarregada == QLatin1String("I"))
        NumeroTicket->clear();
    QString numero, ruta;
    if (ExisteixGLOB())
        DonaDadesEmpresaHotel(GLOB().ThreadPrincipal.get(), GLOB().LUsuari(), numero, ruta);
    fHotelCarregat = numero;
    NEmpHotel->setText(numero);
    NEmpHotelMuskelo->setText(numero);
    CarpetaHotelMuskelo->setText(ruta);
}

void TVQTPCOF::RBFacturacioIGClick()
{
    if (fCanviantFacturacio || !ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return;
    const QString nou = RBFacturacioIG->ValorCampAFitxer();
    const int refus = ComprovaCanviFacturacio(GLOB().ThreadPrincipal->ConnexioEmpresa(), fFacturacioCarregada, nou);
    if (refus != 0) {
        MostraMissatge(refus == 51229 ? T(51229, "Hay tickets abiertos: no se puede cambiar el modo de facturación")
                                      : T(51239, "Hay tickets sin agrupar: no se puede cambiar el modo de facturación"),
                       mtWarning, mbOK, 0, windowTitle(), bdAceptar);
        fCanviantFacturacio = true;
        RBFacturacioIG->SetItemIndex(fFacturacioCarregada == QLatin1String("I") ? 0 : 1);
        fCanviantFacturacio = false;
        if (fEstat == etModificant)
            BotoFINClick();
        return;
    }
    if (nou == QLatin1String("G")) {
        if (SerieFactura->text().trimmed().isEmpty())
            SerieFactura->setText(L("B"));
        NumeroTicket->setText(fNumeroTicketCarregat);
    } else {
        NumeroTicket->clear();
    }
    RefrescaBotonsSegonsPosicio();
}

void TVQTPCOF::PreparaModificacions(tModificacionsAFerAControls& m) { tZ72DatosInicialesMFF::PreparaModificacions(m); }

void TVQTPCOF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    tZ72DatosInicialesMFF::AplicaModificacions(m);
    const bool potModificar = TeDretModificar();
    const bool comptador = RBFacturacioIG->ValorCampAFitxer() == QLatin1String("G") && !fHiHaTickets && potModificar;
    NumeroTicket->setEnabled(comptador);
    LabelNumeroTicket->setEnabled(comptador);
    const bool departament = PreuVenda->text().trimmed().toInt() > 0 && potModificar;
    Departament->setEnabled(departament);
    DescHotel->setEnabled(departament);
}

int TVQTPCOF::GravaModificacions(bool parPregunta, bool parForcat)
{
    const int r = tZ72DatosInicialesMFF::GravaModificacions(parPregunta, parForcat);
    if (r == mrYes && fEstat != etBuit) {
        GravaEnllacHotel();
        fDadesModificades = true;
        Opcions.fPosaValorOpcio(L("DatosModificados"), L("S"));
    }
    return r;
}

void TVQTPCOF::BotoFINClick() { tZ72DatosInicialesMFF::BotoFINClick(); }

void TVQTPCOF::GravaEnllacHotel()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return;
    tZ72DadesDeThread* dades = GLOB().ThreadPrincipal.get();
    const QString usuari = GLOB().LUsuari();
    const QString empresaActual = dades->NumEmpresa().trimmed();
    QString numero, ruta;
    bool valid;
    if (NEmpHotel->isVisibleTo(this)) {
        numero = NEmpHotel->text().trimmed();
        valid = !numero.isEmpty() && numero != empresaActual;
    } else {
        numero = NEmpHotelMuskelo->text().trimmed();
        ruta = CarpetaHotelMuskelo->text().trimmed();
        valid = !numero.isEmpty() && !ruta.isEmpty()
                && QFileInfo(QDir(ruta).filePath(L("YFINI") + DosDigitsEmpresaHotel(numero) + L(".DBF"))).isFile();
    }
    try {
        if (!valid) {
            EsborraConfiguracio(kAmbitEnllacHotel, L("IDDLG_VQTPCO"), usuari, dades);
            EsborraConfiguracio(kAmbitEnllacHotel, L("IDDLG_VQTPCOF"), usuari, dades);
            return;
        }
        std::unique_ptr<QDomDocument> xml;
        tZ72DialegDEF::CreaDefinicioConfiguracio(xml, L("NUMERO_EMPRESA"), numero);
        tZ72DialegDEF::CreaDefinicioConfiguracio(xml, L("RUTA_EMPRESA"), ruta);
        GravaConfiguracioXML(kAmbitEnllacHotel, L("IDDLG_VQTPCO"), usuari, dades, *xml);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
}

void MostraOpcionsTPV(tZ72Opcions& parOpcions)
{
    TVQTPCOF* f = CreaFinestra<TVQTPCOF>(OperacioOpcionsTPV, parOpcions);
    QPointer<TVQTPCOF> guarda(f);
    // Within the screen, frame included, once it shows.
    QTimer::singleShot(0, f, [f] { MantenirDinsPantalla(f, true); });
    // The settings row is read once the window runs, as for the windows inside the main one.
    QCoreApplication::postEvent(f, new tZ72MissatgeEvent(WM_ObraTaules));
    f->exec();
    if (!guarda)
        return;
    if (f->fDadesModificades)
        parOpcions.fPosaValorOpcio(QStringLiteral("DatosModificados"), QStringLiteral("S"));
    f->deleteLater();
}
