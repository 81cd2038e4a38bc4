#include "KD.Operacions.MantenimentCLI.h"

#include "KD.Clients.Historic.h"
#include "KD.Defs.Funcions.h"
#include "KD.Llistes.Registres.KDRGCLF.h"
#include "KD.Mestres.Venedors.h"
#include "KD.Operacions.FilaEnfocada.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Operacions.MantenimentMCB.h"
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

TKDCLMF* KDCLMF = nullptr;

namespace {

// The customers' report list, opened by F4 with no customer shown.
constexpr int kOperacioLlistaClients = 21034;

constexpr int kAjudaClients = 1300;
// Columns of the movements grid: hidden values first, then the visible ones.
enum ColMoviment {
    cmCanal, cmSerie, cmNumDoc, cmNumAlb, cmLinia, cmDto, cmDtoGen, cmQuantitat, cmPreu, cmTipusIva, cmStStock,
    cmData, cmLletra, cmDocument, cmCodi, cmDescripcio, cmMagatzem, cmQuantitatV, cmPreuNet, cmImport, cmNombre
};
const char* const kCampsMoviments[] = {"L_CANAL", "L_SERIE", "L_NUM_DOC", "L_NUM_ALB", "L_LINEA", "L_DTO", "L_DTO_GEN",
                                       "L_CANTIDAD", "L_P_UNIT", "", "L_ST_STOCK", "L_FECH_DOC", "", "", "L_CODIGO",
                                       "L_DESCRIP", "ALMACEN", "L_CANTIDAD", "", ""};
const QString kIdentificadorMoviments = QStringLiteral("IDDLG_KDCLMF_LIN");
const QString kIdentificadorRegistres = QStringLiteral("IDDLG_KDCLMF_REG");

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
QString Usuari() { return ExisteixGLOB() ? GLOB().LUsuari() : QString(); }

// An amount as the program shows it: the decimals given, thousands separated.
QString FormataNumero(Money m, int decimals)
{
    QString r;
    FormataTextSegonsTipus(tMoneda, MonedaAText(ArrodoneixMoneda(decimals, m)), 0, r, true, true, decimals);
    return r.trimmed();
}

QString TextMoneda(Money m, int decimals)
{
    if (m.isZero())
        return {};
    return FormataNumero(ArrodoneixMoneda(decimals, m), decimals);
}

// The filter icon of a history page: visible while a saved filter exists, pressed while it acts.
QToolButton* CreaIconaFiltre(QWidget* parPare, const QString& parNom)
{
    auto* b = new QToolButton(parPare);
    b->setObjectName(parNom);
    b->setCheckable(true);
    b->setText(QStringLiteral("F"));
    b->setToolTip(QStringLiteral("Filtro"));
    b->setVisible(false);
    return b;
}

}  // namespace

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

bool tKDCLMF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                     tZ72BDError& parTipusError)
{
    const int limit = LimitNumeroClient(Context());
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    if (!codi)
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    const QString text = codi->TextSenseFormat().trimmed();
    if (!text.isEmpty()) {
        if (text.toLongLong() > limit) {
            parTipusError = bdErr_ClaveMaximaSuperada;
            parCampError = QStringLiteral("Codi");
            return false;
        }
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    }
    int candidat = ProximNumeroClient(Taula->Connexio(), limit);
    // A number another workstation takes meanwhile is refused as a repeated key: try the next free one.
    for (int intents = 0; candidat > 0 && intents < 1000; ++intents) {
        codi->setText(QString::number(candidat));
        parTipusError = bdErr_No;
        parCampError.clear();
        if (TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError))
            return true;
        if (parTipusError != bdErr_ClaveRepetida)
            return false;
        candidat = ProximNumeroClient(Taula->Connexio(), limit, candidat + 1);
    }
    codi->clear();
    parTipusError = bdErr_ClaveMaximaSuperada;
    parCampError = QStringLiteral("Codi");
    return false;
}

bool tKDCLMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    for (QObject* o : parLlistaObj) {
        auto* e = qobject_cast<tZ72Edit*>(o);
        if (e && e->objectName().compare(QLatin1String("pais"), Qt::CaseInsensitive) == 0 && Taula) {
            if (Taula->State() != dsEdit && Taula->State() != dsInsert)
                Taula->Edit();
            Taula->SetFieldByName(QStringLiteral("C_PAIS"), NomPaisDeCodi(e->text()).left(20));
        }
    }
    return TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError);
}

bool tKDCLMF_B::Esborra()
{
    const int numero = Taula->FieldByName(QStringLiteral("C_NUMERO")).toInt();
    try {
        return TZ72MANTRF_B::Esborra();
    } catch (const Exception& e) {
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
        if (n.isEmpty() || !t || !PreclientsActius(t))
            return true;
        const int primer = t->ValorINI(QStringLiteral("I_NPRECLI")).toString().trimmed().toInt();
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

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* parAntic, QWidget* parNou) {
        if (parNou && isAncestorOf(parNou) && qobject_cast<tZ72Edit*>(parNou)) {
            fUltimEnfocat = parNou;
            if (parNou->objectName() == QLatin1String("CCC_BCO"))
                fIBANAlEntrar = static_cast<tZ72Edit*>(parNou)->text().trimmed();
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

TKDCLMF::~TKDCLMF()
{
    TancaConnexionsHistoric();
}

QString TKDCLMF::Text(int parId, const char* parReserva) const { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

tZ72Edit* TKDCLMF::Edit(const char* parNom) const { return findChild<tZ72Edit*>(QString::fromLatin1(parNom)); }

int TKDCLMF::NumeroClient() const { return Codi->TextSenseFormat().trimmed().toInt(); }

void TKDCLMF::ConstrueixPaginaDades()
{
    QWidget* p = PanellPrincipal;
    const int xl = 16, xe = 150;
    int y = 76;
    fCamps.Afegeix(p, "PERSONA", "C_PERSONA", tCaracter, 40, 0, xl, y, xe, 300, 32005, "Persona");
    fCamps.Afegeix(p, "IDIOMA", "C_IDIOMA", tNumericPositiu, 1, 0, xl, y += 24, xe, 30, 32006, "Idioma");
    fCamps.Afegeix(p, "DOMICILIO", "C_DOMICIL", tCaracter, 40, 0, xl, y += 24, xe, 300, 32007, "Domicilio");
    fCamps.Afegeix(p, "LOCALID", "C_LOCALID", tCaracter, 40, 0, xl, y += 24, xe, 300, 32008, "C.P./Localidad");
    fCamps.Afegeix(p, "PAIS", "C_CODPAIS", tCaracter, 3, 0, xl, y += 24, xe, 50, 32009, "País")->Majuscules = true;
    fCamps.Afegeix(p, "TELEFONO", "C_TELEFONO", tCaracter, 22, 0, xl, y += 24, xe, 180, 32010, "Teléfono");
    fCamps.Afegeix(p, "TELEFAX", "C_TELEFAX", tCaracter, 14, 0, xl, y += 24, xe, 130, 32011, "Fax");
    fCamps.Afegeix(p, "EMAIL", "C_E_MAIL", tCaracter, 60, 0, xl, y += 24, xe, 300, 32012, "E-mail");
    tZ72Edit* web = fCamps.Afegeix(p, "WEB", "C_WEB", tCaracter, 60, 0, xl, y += 24, xe, 276, 32013, "Web");
    ImatgeWeb = new QLabel(p);
    ImatgeWeb->setObjectName(QStringLiteral("ImatgeWeb"));
    ImatgeWeb->setText(QStringLiteral("🌐"));
    ImatgeWeb->setCursor(Qt::PointingHandCursor);
    ImatgeWeb->setGeometry(xe + 280, y, 20, 22);
    ImatgeWeb->installEventFilter(this);
    connect(web, &QLineEdit::textChanged, this, [this](const QString& t) { ImatgeWeb->setVisible(!t.trimmed().isEmpty()); });
    fCamps.Afegeix(p, "NOMBREFISCAL", "C_NOM_FIS", tCaracter, 40, 0, xl, y += 24, xe, 300, 32014, "Nombre Fiscal");
    tZ72Edit* nif = fCamps.Afegeix(p, "NIF", "C_NIF", tCaracter, 14, 0, xl, y += 24, xe, 140, 32015, "NIF");
    nif->Majuscules = true;
    nif->SetTipusBoto(TbVerificarNif);
    nif->OnValida = [this](tZ72Edit*, QString& parText, bool parMissatges) {
        if (!fValidarNIF || parText.trimmed().isEmpty())
            return true;
        const auto* pais = Edit("PAIS");
        const QString prefix = pais ? DonaPrefixIVADeISO2(DonaISO2DeCodiPais(pais->text().trimmed())) : QString();
        QString camp = parText;
        bool valid = false;
        ValidaNIFPais(parText, camp, prefix, parMissatges ? 1 : 0, &valid);
        if (valid)
            parText = camp;
        // A tax id another customer already has is told once per customer when it is typed;
        // saving goes on. A new customer has no stored tax id of its own (the field may still
        // hold the one of the customer shown before).
        const bool nou = fEstat == etAlta || fEstat == etAltaPerReferencia;
        const QString clau = Codi->TextSenseFormat().trimmed() + u'|' + camp.trimmed();
        if (valid && parMissatges && clau != fNifAvisat && (nou || camp.trimmed() != Edit("NIF")->vOriginal.trimmed())) {
            fNifAvisat = clau;
            ComprovaNifRepetit(camp.trimmed());
        }
        return valid;
    };
    nif->OnPulsaBusca = [this](tZ72Edit* e) {
        if (BotoF3->isEnabled() && fEstat == etBuit) {
            BotoF3Click();
            return;
        }
        const auto* pais = Edit("PAIS");
        const QString prefix = pais ? DonaPrefixIVADeISO2(DonaISO2DeCodiPais(pais->text().trimmed())) : QString();
        QString camp = e->text();
        bool valid = false;
        ValidaNIFPais(e->text(), camp, prefix, 3, &valid);
        if (valid) {
            e->setText(camp);
            if (!camp.trimmed().isEmpty()) {
                fNifAvisat = Codi->TextSenseFormat().trimmed() + u'|' + camp.trimmed();
                ComprovaNifRepetit(camp.trimmed());
            }
        }
        e->setFocus();
    };
    tZ72Edit* subcta = fCamps.Afegeix(p, "SUBCTA", "C_SUBCTA", tSubcompte, 8, 0, xl, y += 24, xe, 100, 32016, "Nº Subcuenta");
    Q_UNUSED(subcta);
    fCamps.Afegeix(p, "DIVISA", "C_DIVISA", tCaracter, 2, 0, xl, y += 24, xe, 40, 32017, "Divisa")->Majuscules = true;
    fCamps.Afegeix(p, "OBSERVAC", "C_COMENTAR", tCaracter, 35, 0, xl, y += 24, xe, 260, 32033, "Comentario");

    // Conditions.
    const int xc = 500, xce = 620;
    // Below the window's title, which stands at the top right of the panel.
    int yc = 44;
    fCamps.Etiqueta(p, "LCondiciones", xc, yc, 32018, "Condiciones");
    fCamps.Etiqueta(p, "LTarifa", xc, yc += 24, 32019, "Tarifa");
    ComboTarifa = new tZ72ComboBox(p);
    ComboTarifa->setObjectName(QStringLiteral("COMBOTARIFA"));
    ComboTarifa->CampTaula = QStringLiteral("C_TARIFA");
    ComboTarifa->SetItems({QString(), QStringLiteral("0. Precio de coste"), QStringLiteral("1. Precio venta 1"),
                           QStringLiteral("2. Precio venta 2"), QStringLiteral("3. Precio venta 3"),
                           QStringLiteral("4. P.V.1 sin IVA"), QStringLiteral("5. P.V.2 sin IVA"), QString()});
    ComboTarifa->SetItemsFitxer({QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5"), QString()});
    ComboTarifa->setGeometry(xce, yc - 3, 180, 24);
    fCamps.Etiqueta(p, "LIVA", xc, yc += 24, 32020, "IVA");
    ComboClIva = new tZ72ComboBox(p);
    ComboClIva->setObjectName(QStringLiteral("COMBOCLIVA"));
    ComboClIva->CampTaula = QStringLiteral("C_CL_IVA");
    const QStringList classes{QStringLiteral("E"), QStringLiteral("G"), QStringLiteral("D"), QStringLiteral("O"),
                              QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("X"),
                              QStringLiteral("V")};
    ComboClIva->SetItems({QStringLiteral("E. Exento"), QStringLiteral("G. General"), QStringLiteral("D. Detallista"),
                          QStringLiteral("O. Operación intracomunitaria"), QStringLiteral("R. Recargo de equivalencia"),
                          QStringLiteral("C. Canarias, Ceuta y Melilla"), QStringLiteral("A. Agrícola"),
                          QStringLiteral("X. Exportación"), QStringLiteral("V. Inversión del sujeto pasivo")});
    ComboClIva->SetItemsFitxer(classes);
    ComboClIva->setGeometry(xce, yc - 3, 220, 24);
    fCamps.Etiqueta(p, "LMargen", xc, yc += 24, 32021, "Margen");
    for (int i = 1; i <= 9; ++i) {
        const int x = xce + (i - 1) * 30;
        fCamps.Etiqueta(p, QStringLiteral("LMarge%1").arg(i), x + 8, yc, 0, QString::number(i));
        fMarges << fCamps.Afegeix(p, QStringLiteral("DTO_MAR%1").arg(i), QStringLiteral("C_DTO_MAR%1").arg(i),
                                  tNumericPositiu, 2, 0, 0, yc + 18, x, 28, 0, QString());
    }
    yc += 18;
    fCamps.Afegeix(p, "DTO_GRAL", "C_DTO_GRAL", tNumeric, 4, 1, xc, yc += 25, xce, 60, 32024, "% Dto. General");
    fCamps.Afegeix(p, "DTO_PP", "C_DTO_PP", tNumeric, 4, 1, xc + 200, yc, xc + 250, 60, 32025, "%PP");
    fCamps.Afegeix(p, "RET_IRPF", "C_RET_IRPF", tNumeric, 4, 1, xc, yc += 24, xce, 60, 32026, "%IRPF");
    tZ72Edit* credit = fCamps.Afegeix(p, "CRED_CON", "C_CRED_CON", tMoneda, 11, 2, xc + 200, yc, xc + 250, 100, 32027, "Crédito");
    credit->OnObteColors = [](tZ72Edit* e, TColor& font, TColor&) {
        // A negative whole part is an active limit.
        if (e->TextAsCurrency().units() / Money::Scale < 0)
            font = 255;
    };
    fCamps.Etiqueta(p, "LSistFac", xc, yc += 26, 32028, "Sist. Facturación");
    ComboSistFac = new tZ72ComboBox(p);
    ComboSistFac->setObjectName(QStringLiteral("COMBOSISTFAC"));
    ComboSistFac->CampTaula = QStringLiteral("C_SIS_FACT");
    ComboSistFac->SetItems({QStringLiteral("0. Por albarán"), QStringLiteral("1. Diaria"), QStringLiteral("2. Semanal"),
                            QStringLiteral("3. Quincenal"), QStringLiteral("4. Mensual"), QStringLiteral("9. Sin factura")});
    ComboSistFac->SetItemsFitxer({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4"), QStringLiteral("9")});
    ComboSistFac->setGeometry(xce, yc - 3, 180, 24);
    fCamps.Afegeix(p, "SER_FAC", "C_SER_FAC", tCaracter, 1, 0, xc, yc += 24, xce, 30, 32029, "Serie")->Majuscules = true;
    fCamps.Afegeix(p, "COPIAS", "C_COPIAS", tNumericPositiu, 1, 0, xc + 200, yc, xc + 250, 30, 32030, "Copias");
    tZ72Edit* venedor = fCamps.Afegeix(p, "NUM_VEN", "C_NUM_VEN", tNumericPositiu, 2, 0, xc, yc += 24, xce, 40, 32031, "Vendedor");
    venedor->OnValida = [this](tZ72Edit*, QString& parText, bool) {
        const QString t = parText.trimmed();
        if (!t.isEmpty() && t != QLatin1String("0"))
            AplicaDadesVenedor(t);
        return true;
    };
    fCamps.Afegeix(p, "GRUPO", "C_GRUPO", tNumericPositiu, 2, 0, xc + 200, yc, xc + 250, 40, 32032, "Grupo");
    CBImpEsp = new tZ72CheckBox(p);
    CBImpEsp->setObjectName(QStringLiteral("CBImpEsp"));
    CBImpEsp->CampTaula = QStringLiteral("C_IMPU_ESP");
    CBImpEsp->SetCaption(Text(32200, "I.B.Azucar"));
    CBImpEsp->move(xc, yc += 25);
    CBImpEsp->AjustaAmplada();

    // Delivery.
    int ye = yc + 34;
    fCamps.Etiqueta(p, "LEnvio", xc, ye, 32043, "Envío Mercancía");
    fCamps.Afegeix(p, "Nom_envio", "C_NOM_ENV", tCaracter, 40, 0, xc, ye += 24, xce, 260, 32044, "Nombre");
    fCamps.Afegeix(p, "DomiciliEnvio", "C_DOM_ENV", tCaracter, 40, 0, xc, ye += 24, xce, 260, 32045, "Domicilio");
    fCamps.Afegeix(p, "LocalitatEnvio", "C_LOC_ENV", tCaracter, 40, 0, xc, ye += 24, xce, 260, 32046, "C.P./Local.");
    CBAlbValorado = new tZ72CheckBox(p);
    CBAlbValorado->setObjectName(QStringLiteral("ALBVALORADO"));
    CBAlbValorado->CampTaula = QStringLiteral("C_ALB_VAL");
    CBAlbValorado->SetCaption(Text(32047, "Alb. Val."));
    CBAlbValorado->move(xc, ye += 25);
    CBAlbValorado->AjustaAmplada();
    fCamps.Afegeix(p, "ALMACEN", "C_ALMACEN", tNumericPositiu, 2, 0, xc + 110, ye, xc + 180, 40, 32048, "Almacén");
    fCamps.Afegeix(p, "Ruta", "C_RUTA_ENV", tNumericPositiu, 2, 0, xc + 230, ye, xc + 270, 40, 32049, "Ruta");
    fCamps.Afegeix(p, "Ports", "C_PORTES", tCaracter, 1, 0, xc + 320, ye, xc + 370, 30, 32050, "Portes")->Majuscules = true;

    // Payments.
    int yp = ye + 30;
    fCamps.Etiqueta(p, "LCobros", xc, yp, 32051, "Cobros");
    fCamps.Afegeix(p, "FormaCobro", "C_FOR_PAGO", tCaracter, 7, 0, xc, yp += 24, xce, 80, 32052, "Forma");
    fCamps.Afegeix(p, "DIAPAGOA", "C_DIAPAGOA", tNumericPositiu, 2, 0, xc + 250, yp, xc + 300, 34, 32053, "Días");
    fCamps.Afegeix(p, "DIAPAGOB", "C_DIAPAGOB", tNumericPositiu, 2, 0, 0, yp, xc + 338, 34, 0, QString());
    fCamps.Afegeix(p, "REM_BCO", "C_REM_BCO", tNumericPositiu, 4, 0, xc + 380, yp, xc + 430, 50, 32056, "Remesa");
    fCamps.Afegeix(p, "FINIVAC", "C_FINI_VAC", tData, 8, 0, xc, yp += 24, xc + 142, 90, 32054, "Vacaciones F. Inicial");
    fCamps.Afegeix(p, "FFINVAC", "C_FFIN_VAC", tData, 8, 0, xc + 250, yp, xc + 320, 90, 32055, "F. Final");
    tZ72Edit* iban = fCamps.Afegeix(p, "CCC_BCO", "C_IBAN_BCO", tCaracter, 34, 0, xc, yp += 24, xce, 300, 32057, "IBAN");
    iban->Majuscules = true;
    iban->SetTipusBoto(TbVerificarIBAN);
    iban->OnValida = [this](tZ72Edit*, QString& parText, bool) {
        if (parText.trimmed().isEmpty())
            return true;
        QString t = parText.trimmed();
        bool espanyol = true;
        if (!ValidaCompteOIBAN(t, espanyol, false))
            return false;
        parText = t;
        return true;
    };
    iban->OnPulsaBusca = [this](tZ72Edit* e) {
        QString t = e->text().trimmed();
        bool ok = false;
        t.toLongLong(&ok);
        if (t.size() == 20 && t.left(4).toInt() != 0) {
            if (ValidaCompteBancari(t))
                t = CalculaIBANES(t);
        } else {
            ValidaIBAN(t, true, true, false);
        }
        e->setText(t);
        ActualitzaBICDesDeIBAN();
        e->setFocus();
    };
    fCamps.Afegeix(p, "BIC_BCO", "C_BIC_BCO", tCaracter, 11, 0, xc, yp += 24, xce, 110, 32058, "BIC")->Majuscules = true;
    fCamps.Afegeix(p, "ENT_BCO", "C_ENT_BCO", tCaracter, 20, 0, xc, yp += 24, xce, 170, 32059, "Entidad");
    fCamps.Afegeix(p, "LOC_BCO", "C_LOC_BCO", tCaracter, 20, 0, 0, yp, xce + 176, 170, 0, QString());
    fCamps.Afegeix(p, "UltimEdit", "C_CLAVE", tNumeric, 3, 0, xl, y + 24, xe, 50, 32034, "Clave Selección");
    // Rows 24 pixels apart: editors one row high.
    for (tZ72Edit* e : p->findChildren<tZ72Edit*>(Qt::FindDirectChildrenOnly))
        if (e != Codi && e != Descrip)
            e->resize(e->width(), 23);
}

void TKDCLMF::ConstrueixResum()
{
    GridMant = new tZ72StringGrid(PanellPrincipal);
    GridMant->setObjectName(QStringLiteral("GridMant"));
    GridMant->SetOpcions(toGrid_CursorLineaEntera | toGrid_NoMostrarMaiCursor | toGrid_MostraLiniesV | toGrid_MostraLiniesH);
    GridMant->setFocusPolicy(Qt::NoFocus);
    GridMant->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
        p.Editable = false;
        p.Visible = true;
        p.Ordenable = tZ72Co_No;
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        if (col == 0) {
            p.AmpladaPixelsForcada = 151;
            p.FontName = QStringLiteral("QuenterbolixPR9");
            p.TitolText = QString();
        } else {
            p.AmpladaPixelsForcada = 131;
            p.Alineacio = tZ72alcDreta;
            p.TitolText = col == 1 ? Text(32036, "Año anterior") : Text(32037, "Este año");
        }
    };
    GridMant->SetColCount(3);
    GridMant->SetRowCount(5);
    GridMant->SetScrollBarsVerticals(false);
    GridMant->setGeometry(500, 480, 424, 136);
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(PanellPrincipal);
        l->setObjectName(QStringList{QStringLiteral("PanellInfo_Actual_Facturacio"), QStringLiteral("PanellInfo_Actual_Benefici"),
                                     QStringLiteral("PanellInfo_Actual_Risc"), QStringLiteral("PanellInfo_Actual_Impagats"),
                                     QStringLiteral("PanellInfo_Actual_Ultima")}
                             .at(i));
        l->setText(QStringLiteral("ⓘ"));
        l->setCursor(Qt::PointingHandCursor);
        l->setVisible(false);
        l->installEventFilter(this);
        PanellsInfo << l;
    }
}

void TKDCLMF::ConstrueixPaginaMoviments()
{
    FullMoviments = new QWidget;
    FullMoviments->setObjectName(QStringLiteral("FullMoviments"));
    FullMoviments->setAutoFillBackground(true);
    PageControl->insertTab(PageControl->indexOf(EdGlo), FullMoviments, Text(32069, "Detalle"));
    NumeroNomEmpresa = new QLabel(FullMoviments);
    NumeroNomEmpresa->setObjectName(QStringLiteral("NumeroNomEmpresa"));
    NumeroNomEmpresa->setGeometry(8, 8, 954, 24);
    ImatgeFiltratMoviments = CreaIconaFiltre(FullMoviments, QStringLiteral("ImatgeFiltratMoviments"));
    ImatgeFiltratMoviments->setGeometry(930, 10, 22, 20);
    connect(ImatgeFiltratMoviments, &QToolButton::clicked, this, [this] { ImatgeFiltratMovimentsClick(); });
    GridMovim = new tZ72DBGrid(FullMoviments);
    GridMovim->setObjectName(QStringLiteral("GridMovim"));
    GridMovim->SetOpcions(GridMovim->Opcions() | todbGrid_CursorLineaEntera);
    // Finding inside the grid (F3) runs on the server, as in the global edit.
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(GridMovim);
    GridMovim->setGeometry(8, 40, 954, 400);
    GridMovim->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                                const QVariantList&) {
        p.Editable = false;
        p.Visible = col >= cmData;
        p.CampTaula = QString::fromLatin1(kCampsMoviments[col]);
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        p.Ordenable = tZ72Co_Si;
        tZ72DadesDeThread* t = Principal();
        switch (col) {
        case cmData: p.TitolNumIdioma = 32070; p.TitolText = QStringLiteral("Fecha"); p.Tipus = tData; p.Longitud = 8; break;
        case cmLletra: p.TitolNumIdioma = 32071; p.TitolText = QStringLiteral("T"); p.AmpladaPixelsForcada = 15; p.Longitud = 1; break;
        case cmDocument: p.TitolNumIdioma = 32072; p.TitolText = QStringLiteral("Documento"); p.Longitud = 7; p.Alineacio = tZ72alcDreta; break;
        case cmCodi: p.TitolNumIdioma = 32073; p.TitolText = QString::fromUtf8("Artículo"); p.Longitud = 13; break;
        case cmDescripcio: p.TitolNumIdioma = 32074; p.TitolText = QString::fromUtf8("Descripción"); p.Longitud = 37; p.AmpladaAutomatica = true; break;
        case cmMagatzem: p.TitolNumIdioma = 32075; p.TitolText = QStringLiteral("Alm."); p.AmpladaPixelsForcada = 30; p.Longitud = 2; break;
        case cmQuantitatV:
            p.TitolNumIdioma = 32076;
            p.TitolText = QStringLiteral("Cantidad");
            p.Tipus = tNumeric;
            p.Longitud = 12;
            p.Decimals = t ? DonaDecimalsQuantitat(t) : 2;
            p.PintarZero = false;
            break;
        case cmPreuNet:
            p.TitolNumIdioma = 32077;
            p.TitolText = QStringLiteral("Precio neto");
            p.Longitud = 14;
            p.Alineacio = tZ72alcDreta;
            break;
        case cmImport:
            p.TitolNumIdioma = 32078;
            p.TitolText = QStringLiteral("Importe");
            p.Longitud = 14;
            p.Alineacio = tZ72alcDreta;
            break;
        default: break;
        }
    };
    GridMovim->OnCalculaCamps = [this](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        if (col == cmLletra) {
            text = LletraMovimentClient(v.value(cmCanal).toString());
        } else if (col == cmDocument) {
            text = NumeroDocumentMoviment(v.value(cmCanal).toString(), v.value(cmSerie).toString(), v.value(cmNumDoc),
                                          v.value(cmNumAlb));
        } else if (col == cmPreuNet || col == cmImport) {
            tZ72DadesDeThread* t = Principal();
            if (!BackEnd() || !BackEnd()->Taula || !t)
                return;
            const int tarifa = ComboTarifa->ValorFitxer().trimmed().toInt();
            const Money preu = VariantAMoneda(v.value(cmPreu));
            const Money dto = VariantAMoneda(v.value(cmDto));
            const Money gen = VariantAMoneda(v.value(cmDtoGen));
            const Money valor = col == cmPreuNet ? PreuNetMoviment(t, tarifa, preu, dto, gen)
                                                 : ImportMoviment(tarifa, VariantAMoneda(v.value(cmQuantitat)), preu, dto, gen);
            text = TextMoneda(valor, col == cmPreuNet ? DonaDecimalsPreu(t) : 2);
        } else if (col == cmMagatzem) {
            const QString m = v.value(cmMagatzem).toString().trimmed();
            text = (m == QLatin1String("0") && !MultiMagatzemActiu(Principal())) ? QString() : m;
        }
    };
    GridMovim->OnCellSelect = [this](tZ72GridAbstracte*, int, int) { RefrescaBotonsSegonsPosicio(); };
    GridMovim->OnDblClick = [this](QObject*) {
        if (BotoF2->isEnabled())
            BotoF2Click();
    };
    GridMovim->SetColCount(cmNombre);
    BotoAnyAnterior = new QToolButton(this);
    BotoAnyAnterior->setObjectName(QStringLiteral("BotoAnyAnterior"));
    BotoAnyAnterior->setText(QStringLiteral("-"));
    BotoAnyAnterior->setVisible(false);
    connect(BotoAnyAnterior, &QToolButton::clicked, this, [this] { BotoAnyAnteriorClick(); });
    BotoAnySeguent = new QToolButton(this);
    BotoAnySeguent->setObjectName(QStringLiteral("BotoAnySeguent"));
    BotoAnySeguent->setText(QStringLiteral("+"));
    BotoAnySeguent->setVisible(false);
    connect(BotoAnySeguent, &QToolButton::clicked, this, [this] { BotoAnySeguentClick(); });
}

void TKDCLMF::ConstrueixPaginaRegistres()
{
    FullRegistres = new QWidget;
    FullRegistres->setObjectName(QStringLiteral("FullRegistres"));
    FullRegistres->setAutoFillBackground(true);
    PageControl->insertTab(PageControl->indexOf(Mant) + 1, FullRegistres, Text(32207, "Registros"));
    NumeroNomRegistres = new QLabel(FullRegistres);
    NumeroNomRegistres->setObjectName(QStringLiteral("NumeroNomRegistres"));
    NumeroNomRegistres->setGeometry(8, 8, 954, 24);
    ImatgeFiltratRegistres = CreaIconaFiltre(FullRegistres, QStringLiteral("ImatgeFiltratRegistres"));
    ImatgeFiltratRegistres->setGeometry(930, 10, 22, 20);
    connect(ImatgeFiltratRegistres, &QToolButton::clicked, this, [this] { ImatgeFiltratRegistresClick(); });
    DBGridRegistres = new tZ72DBGrid(FullRegistres);
    DBGridRegistres->setObjectName(QStringLiteral("DBGridRegistres"));
    DBGridRegistres->SetOpcions(DBGridRegistres->Opcions() | todbGrid_CursorLineaEntera);
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(DBGridRegistres);
    DBGridRegistres->setGeometry(8, 40, 403 + 18, 400);
    DBGridRegistres->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col,
                                                      const QVariantList&, const QVariantList& valors) {
        static const char* const camps[] = {"G_REGISTRO", "G_F_COMPRA", "G_F_ALTA", "G_F_BAJA"};
        p.CampTaula = QString::fromLatin1(camps[qBound(0, col, 3)]);
        p.Editable = false;
        p.Visible = col < 3;
        p.Ordenable = tZ72Co_Si;
        switch (col) {
        case 0: p.TitolNumIdioma = 32209; p.TitolText = QStringLiteral("Registro"); p.Longitud = 23; break;
        case 1: p.TitolNumIdioma = 32210; p.TitolText = QStringLiteral("F.Compra"); p.Tipus = tData; p.Longitud = 8; break;
        case 2: p.TitolNumIdioma = 32211; p.TitolText = QStringLiteral("F.Alta"); p.Tipus = tData; p.Longitud = 8; break;
        default: p.TitolNumIdioma = 32212; p.TitolText = QStringLiteral("F.Baja"); p.Tipus = tData; p.Longitud = 8; break;
        }
        // Cancelled registers light red, active ones light green.
        const bool ambRegistre = !valors.value(0).toString().trimmed().isEmpty();
        const bool baixa = valors.size() > 3 && !valors.value(3).isNull() && valors.value(3).toDate().isValid();
        if (ambRegistre)
            p.ColorFons = baixa ? TColor(0xD5D5FF) : TColor(0xD5FFD5);
        else
            p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
    };
    DBGridRegistres->OnCellSelect = [this](tZ72GridAbstracte*, int, int) { RefrescaBotonsSegonsPosicio(); };
    DBGridRegistres->OnDblClick = [this](QObject*) {
        if (BotoF2->isEnabled())
            BotoF2Click();
    };
    DBGridRegistres->SetColCount(4);
}

void TKDCLMF::ConstrueixPaginaComptabilitat()
{
    FullComptabilitat = new QWidget;
    FullComptabilitat->setObjectName(QStringLiteral("FullComptabilitat"));
    FullComptabilitat->setAutoFillBackground(true);
    PageControl->insertTab(PageControl->indexOf(EdGlo), FullComptabilitat, Text(32089, "Saldos Contables"));
    NumeroNomSubcompte = new QLabel(FullComptabilitat);
    NumeroNomSubcompte->setObjectName(QStringLiteral("NumeroNomSubcompte"));
    NumeroNomSubcompte->setGeometry(8, 8, 954, 24);
    LExercicisTitol1 = new QLabel(FullComptabilitat);
    LExercicisTitol1->setObjectName(QStringLiteral("LExercicisTitol1"));
    LExercicisTitol2 = new QLabel(FullComptabilitat);
    LExercicisTitol2->setObjectName(QStringLiteral("LExercicisTitol2"));
    DetallGrid = new tZ72StringGrid(FullComptabilitat);
    DetallGrid->setObjectName(QStringLiteral("DetallGrid"));
    DetallGrid->SetOpcions(toGrid_CursorLineaEntera | toGrid_NoMostrarMaiCursor | toGrid_MostraLiniesV | toGrid_MostraLiniesH);
    DetallGrid->setFocusPolicy(Qt::NoFocus);
    DetallGrid->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
        p.Editable = false;
        p.Visible = true;
        p.Ordenable = tZ72Co_No;
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        p.AmpladaPixelsForcada = (954 - 10) / 7;
        if (col == 0) {
            p.TitolText = Text(32095, "Mes");
            return;
        }
        p.Alineacio = tZ72alcDreta;
        p.TitolText = (col - 1) % 3 == 0 ? Text(32096, "Debe") : (col - 1) % 3 == 1 ? Text(32097, "Haber") : Text(32098, "Saldo");
    };
    DetallGrid->SetColCount(7);
    DetallGrid->SetRowCount(13);
    DetallGrid->SetScrollBarsVerticals(false);
    // As high as its rows and the title row.
    DetallGrid->setGeometry(8, 60, 954, 14 * DetallGrid->DefaultRowHeight() + 12);
    LExercicisTitol1->setGeometry(8 + (954 - 10) / 7, 40, 3 * ((954 - 10) / 7), 18);
    LExercicisTitol2->setGeometry(8 + 4 * ((954 - 10) / 7), 40, 3 * ((954 - 10) / 7), 18);
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(FullComptabilitat);
        l->setObjectName(QStringList{QStringLiteral("LSumaDebeAA"), QStringLiteral("LSumaHaberAA"), QStringLiteral("LDiferenciaAA"),
                                     QStringLiteral("LSumaDebe"), QStringLiteral("LSumaHaber"), QStringLiteral("LDiferencia")}
                             .at(i));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(8 + (i + 1) * ((954 - 10) / 7) - 2, DetallGrid->geometry().bottom() + 4, (954 - 10) / 7 - 1, 20);
        TotalsSaldos << l;
    }
    auto* total = new QLabel(FullComptabilitat);
    total->setObjectName(QStringLiteral("LExercicisPeuTotal"));
    total->setText(Text(32100, "Total"));
    total->setGeometry(12, DetallGrid->geometry().bottom() + 4, 100, 20);
}

void TKDCLMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    Boto2LinA->SetCaptionLlGran(QStringLiteral("C"));
    Boto2LinA->SetCaption2Lin(QStringLiteral("Copiar#Márgenes"));
    Boto2LinB->SetCaptionLlGran(QStringLiteral("P"));
    Boto2LinB->SetCaption2Lin(QStringLiteral("Precios#Especiales"));
    Boto2LinC->SetCaptionLlGran(QStringLiteral("N"));
    Boto2LinC->SetCaption2Lin(QStringLiteral("Buscar#por NIF"));
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
    if (auto* ultim = Edit("UltimEdit"))
        PosaUltimControl(ultim);
    // The year buttons stand right of the fourth two-line button.
    const QRect d = Boto2LinD->geometry();
    BotoAnyAnterior->setGeometry(d.right() + 4, d.top(), 16, 16);
    BotoAnySeguent->setGeometry(d.right() + 20, d.top(), 16, 16);
    ColocaControls();
}

void TKDCLMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
    // The summary stands under the customer's own data, its panels beside its rows.
    if (GridMant) {
        const auto* ultim = Edit("UltimEdit");
        const int y = ultim ? ultim->geometry().bottom() + 14 : 440;
        GridMant->setGeometry(16, y, 424, 6 * GridMant->DefaultRowHeight() + 6);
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
    CBImpEsp->SetCaption(sucre ? Text(32200, "I.B.Azucar") : Text(32205, "Imp. Cárnico"));
    CBImpEsp->AjustaAmplada();
    if (auto* e = Edit("IDIOMA")) {
        e->setVisible(t && IdiomesActius(t));
        if (auto* l = findChild<tZ72Label*>(QStringLiteral("LIDIOMA")))
            l->setVisible(e->isVisibleTo(PanellPrincipal));
    }
    ResetHistoric();
    fSerieForcadaPerVenedor = fRutaForcadaPerVenedor = fMagatzemForcatPerVenedor = false;
    fSHaIntentatObrirDravik = false;
    CarregaIdioma();
}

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

void TKDCLMF::TancaConnexionsHistoric()
{
    if (GridMovim)
        GridMovim->SetActive(false);
    for (auto* c : {&fConnexio_ANT, &fConnexio_ANT2, &fConnexioContaA, &fConnexioContaB, &fConnexioContaN,
                    &fConnexioContaAntA, &fConnexioContaAntB, &fConnexioContaAntN}) {
        if (*c && (*c)->Connected())
            (*c)->Close();
        c->reset();
    }
}

void TKDCLMF::TancaTaules()
{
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
    fNifAvisat.clear();
    if (GridMant)
        for (int i = 0; i < 5; ++i) {
            GridMant->SetCells(1, i, QString());
            GridMant->SetCells(2, i, QString());
        }
    fGridMovimUltimClientCarregat.clear();
    fTipusPreusEspecialsCLI = tePreuCap;
    fSerieForcadaPerVenedor = fRutaForcadaPerVenedor = fMagatzemForcatPerVenedor = false;
}

void TKDCLMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    fNifAvisat.clear();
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
    tZ72DadesDeThread* t = Principal();
    if (parVenedor.trimmed().isEmpty() || !t) {
        fSerieForcadaPerVenedor = fRutaForcadaPerVenedor = fMagatzemForcatPerVenedor = false;
        RefrescaBotonsSegonsPosicio();
        return;
    }
    QVariantMap d;
    try {
        d = DadesVenedor(t->ConnexioEmpresa(), parVenedor.trimmed().toInt());
    } catch (const Exception&) {
    }
    const QString serie = d.value(QStringLiteral("V_SER_FAC")).toString().trimmed();
    fSerieForcadaPerVenedor = !serie.isEmpty();
    if (fSerieForcadaPerVenedor && Edit("SER_FAC")->text().trimmed() != serie)
        Edit("SER_FAC")->setText(serie);
    const QVariant ruta = d.value(QStringLiteral("V_RUTA_ENV"));
    fRutaForcadaPerVenedor = !ruta.isNull() && ruta.toInt() != 0;
    if (fRutaForcadaPerVenedor && Edit("Ruta")->TextSenseFormat().trimmed() != QString::number(ruta.toInt()))
        Edit("Ruta")->SetTextSenseFormat(QString::number(ruta.toInt()));
    const QVariant magatzem = d.value(QStringLiteral("V_ALMACEN"));
    fMagatzemForcatPerVenedor = MultiMagatzemActiu(t) && !magatzem.isNull() && magatzem.toInt() != 0;
    if (fMagatzemForcatPerVenedor && Edit("ALMACEN")->TextSenseFormat().trimmed() != QString::number(magatzem.toInt()))
        Edit("ALMACEN")->SetTextSenseFormat(QString::number(magatzem.toInt()));
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::ActualitzaBICDesDeIBAN()
{
    tZ72Edit* iban = Edit("CCC_BCO");
    tZ72Edit* bic = Edit("BIC_BCO");
    tZ72Edit* entitat = Edit("ENT_BCO");
    if (!iban || !bic || fEstat == etBuit)
        return;
    const QString text = iban->text().trimmed().toUpper().remove(u' ');
    if (text.size() != 24 || !text.startsWith(QLatin1String("ES")))
        return;
    const QString banc = text.mid(4, 4);
    const QString actual = bic->text().trimmed().toUpper();
    auto posa = [&](const QString& b) {
        if (b.isEmpty())
            return;
        bic->setText(b);
        if (entitat)
            entitat->setText(DonaNomBancDeBIC(b, true).left(20));
        if (fEstat == etMostra)
            SetEstat(etModificant);
    };
    if (actual.isEmpty()) {
        posa(DonaBICDeBanc(banc));
    } else {
        QString b = actual;
        if (!ComprovaBICCompte(banc, b, false)) {
            posa(DonaBICDeBanc(banc));
        } else if (!fIBANAlEntrar.isEmpty() && fIBANAlEntrar.toUpper().remove(u' ') != text) {
            const QString nou = DonaBICDeBanc(banc);
            if (nou.left(8) == actual.left(8) && nou != actual)
                posa(nou);
        }
    }
}

void TKDCLMF::ComprovaNifRepetit(const QString& parNif)
{
    tZ72DadesDeThread* t = Principal();
    if (!t || parNif.trimmed().isEmpty())
        return;
    QVariant altre;
    try {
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
    tZ72Edit* inici = Edit("FINIVAC");
    tZ72Edit* fi = Edit("FFINVAC");
    if (!inici || !fi || fEstat == etBuit)
        return true;
    const QDate di = inici->text().trimmed().isEmpty() ? QDate() : inici->Date().date();
    const QDate df = fi->text().trimmed().isEmpty() ? QDate() : fi->Date().date();
    const int text = ::ValidaVacances(di, df);
    if (text == 0)
        return true;
    MostraMissatge(text == TextVacancesOrdre ? Text(text, "La fecha final de vacaciones es anterior a la inicial.")
                                             : Text(text, "Faltan las fechas de inicio o de final de las vacaciones."),
                   mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    PageControl->setCurrentWidget(Mant);
    if (text == TextVacancesOrdre || !di.isValid())
        inici->setFocus();
    else
        fi->setFocus();
    return false;
}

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
        Key = 0;
        return;
    }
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
            if (BackEnd()->Esborra()) {
                SetEstat(etBuit);
                SetPosicio(poMRCodi);
                PosaTotEnBlanc();
                EnfocaCodi();
            }
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        Key = 0;
        return;
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}

bool TKDCLMF::ExecutaAlta(tZ72BDError& parTipusError)
{
    if (TZ72MANTRF::ExecutaAlta(parTipusError))
        return true;
    if (parTipusError == bdErr_ClaveMaximaSuperada && Principal() && PreclientsActius(Principal()))
        MostraMissatge(Text(TextNumeroPreclients, "No queda ningún número libre por debajo de los pre-clientes."),
                       mtWarning, mbOK, TagDretAccesFinestra, Text(179, "Atención"), bdAceptar);
    return false;
}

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
    if (copiar && fEstat != etAltaPerReferencia && fEstat != etBuit && NumeroClient() != model) {
        QString error;
        if (!CopiaPreusEspecialsClient(*Principal(), model, NumeroClient(), &error))
            MostraMissatge(QStringLiteral("No se han podido copiar los precios especiales: ") + error, mtError, mbOK,
                           TagDretAccesFinestra, windowTitle(), bdAceptar);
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
    const QDate d = ultima.typeId() == QMetaType::QDateTime ? ultima.toDateTime().date() : ultima.toDate();
    GridMant->SetCells(2, 4, d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")).rightJustified(16) : QString());
    ActualitzaPanells();
}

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
    PanellsInfo[4]->setVisible(acces && d.isValid() && t && QString::number(d.year()) == t->Exercici());
    GridMant->setVisible(NivellAccesOperacio(OperacioResumClient) != AcNingun);
}

void TKDCLMF::PanellInfoClick(int parIndex)
{
    SetPosicio(poMRBotons);
    EnfocaBotoINT();
    if (parIndex == 4) {
        if (NivellAccesOperacio(39528) == AcNingun || !Principal())
            return;
        const QVariantMap u = UltimaVenda(Principal()->ConnexioEmpresa(), NumeroClient());
        if (u.isEmpty())
            return;
        // The sales-document window is not part of this build yet.
        AvisaNoDisponible(QStringLiteral("ventana de documentos de venta (factura %1/%2)")
                              .arg(u.value(QStringLiteral("F_SERIE")).toString(), u.value(QStringLiteral("F_NUM_FAC")).toString()));
        return;
    }
    // The sales diary, gross margin, risk and unpaid receipts reports are not part of this build yet.
    static const char* const informes[] = {"diario de ventas", "informe de margen bruto", "informe de riesgo del cliente",
                                           "informe de recibos impagados"};
    AvisaNoDisponible(QString::fromLatin1(informes[parIndex]));
}

// --- Special prices and the other two-line buttons ---------------------------------------------

void TKDCLMF::Boto2LinAClick()
{
    if (PageControl->currentWidget() == FullMoviments) {
        CanviaAny(fNumAnysEnrera == 0 ? 1 : 0);
        return;
    }
    if (PageControl->currentWidget() != Mant) {
        TZ72MANTRF::Boto2LinAClick();
        return;
    }
    if (fMarges.isEmpty() || fUltimEnfocat != fMarges.first() || fEstat == etBuit)
        return;
    const QString valor = fMarges.first()->TextSenseFormat();
    for (int i = 1; i < fMarges.size(); ++i)
        fMarges.at(i)->SetTextSenseFormat(valor);
    if (fEstat == etMostra)
        SetEstat(etModificant);
    if (fEstat == etAlta) {
        Edit("DTO_GRAL")->setFocus();
    } else {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    }
}

void TKDCLMF::Boto2LinBClick()
{
    if (PageControl->currentWidget() != Mant || !Boto2LinB->isEnabled() || fEstat == etBuit)
        return;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Tipus"), QStringLiteral("C"));
    o.fPosaValorOpcio(QStringLiteral("NumeroClient"), Codi->TextSenseFormat().trimmed());
    o.fPosaValorOpcio(QStringLiteral("NomClient"), Descrip->text().trimmed());
    o.fPosaValorOpcio(QStringLiteral("Grup"), Edit("GRUPO")->TextSenseFormat().trimmed() == QLatin1String("0")
                                                  ? QString()
                                                  : Edit("GRUPO")->TextSenseFormat().trimmed());
    o.fPosaValorOpcio(QStringLiteral("HiHaPreusEspecials"), int(fTipusPreusEspecialsCLI));
    o.fPosaValorOpcio(QStringLiteral("Error_Repeticion"), TextErrorRepeticioClient);
    MostraFinestraModalAmbOpcions<TKDARPE>(OperacioClients, o);
    // What is stored now, however the window was left.
    try {
        fTipusPreusEspecialsCLI =
            HiHaPreusEspecials(*Principal(), NumeroClient(), Edit("GRUPO")->TextSenseFormat().trimmed());
    } catch (const Exception&) {
        fTipusPreusEspecialsCLI = tKDARPETipusPreusEspecialsCLIPRO(o.fBuscaValorOpcio(QStringLiteral("HiHaPreusEspecials")).toInt());
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::Boto2LinCClick()
{
    if (Boto2LinC->isEnabled() && fEstat == etBuit)
        Edit("NIF")->setFocus();
}

void TKDCLMF::Boto2LinDClick()
{
    if (!Boto2LinD->isEnabled())
        return;
    if (fEstat == etBuit) {
        // The import of customers from the accounting program (the framework's data import) is
        // not part of this build yet.
        AvisaNoDisponible(QStringLiteral("importación de clientes desde la contabilidad"));
        return;
    }
    AvisaAnnexosNoDisponibles(this);
}

// --- Bar ----------------------------------------------------------------------------------------

int TKDCLMF::CodiRecercaF3() const
{
    QWidget* w = QApplication::focusWidget();
    if (!w || !isAncestorOf(w) || PageControl->currentWidget() != Mant)
        return 0;
    auto* e = qobject_cast<tZ72Edit*>(w);
    if (!e)
        return 0;
    const QString n = e->objectName();
    if (n == QLatin1String("IDIOMA"))
        return 10049;
    if (n == QLatin1String("LOCALID") || n == QLatin1String("LocalitatEnvio"))
        return 10022;
    if (n == QLatin1String("PAIS"))
        return 10011;
    if (n == QLatin1String("SUBCTA"))
        return Principal() && Principal()->ConnexioDRAVIK().Connected() ? 10008 : 0;
    if (n == QLatin1String("FormaCobro"))
        return 10029;
    if (n == QLatin1String("BIC_BCO"))
        return 10021;
    if (n == QLatin1String("DIVISA"))
        return -1;
    if (n == QLatin1String("NUM_VEN"))
        return -2;
    return 0;
}

void TKDCLMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MANTRF::PreparaModificacions(m);
    QWidget* pagina = PageControl ? PageControl->currentWidget() : nullptr;
    const bool registre = fEstat != etBuit;
    const bool mostra = fEstat == etMostra;
    if (PageControl) {
        for (QWidget* p : {FullMoviments, FullRegistres, FullComptabilitat})
            if (p)
                PageControl->setTabEnabled(PageControl->indexOf(p), mostra && pagina != EdGlo);
    }
    const bool anyAnt = fHiHaAnyAnt;
    BotoAnyAnterior->setVisible(pagina == FullMoviments && anyAnt && fNumAnysEnrera > 0);
    BotoAnySeguent->setVisible(BotoAnyAnterior->isVisible());
    BotoAnyAnterior->setEnabled(fMostraOperacionsAnyAnterior);
    if (pagina == Mant) {
        // Customer 0 belongs to every company: never renumbered, copied or deleted.
        const bool zero = (fEstat == etMostra || fEstat == etModificant) && NumeroClient() == 0;
        m[tBoto2LinA].pVisible = true;
        m[tBoto2LinA].pEnabled = registre && !fMarges.isEmpty() && fUltimEnfocat == fMarges.first()
                                 && fMarges.first()->isEnabled();
        m[tBoto2LinB].pVisible = true;
        m[tBoto2LinB].pEnabled = registre && fPosicio == poMRBotons && Principal() && PreusEspecialsActius(Principal());
        m[tBoto2LinB].pTresPuntsSotaCaptionLlGranABoto2Lin = fTipusPreusEspecialsCLI != tePreuCap;
        const bool enCodi = QApplication::focusWidget() == Codi;
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pEnabled = fEstat == etBuit && enCodi && TeDretModificar()
                                 && NivellAccesOperacio(OperacioBuscaNifClient) == AcTotal;
        if (fEstat == etBuit) {
            m[tBoto2LinD].pVisible = true;
            m[tBoto2LinD].pEnabled = enCodi && TeDretModificar()
                                     && NivellAccesOperacio(OperacioImportaComptabilitat) == AcTotal;
        } else {
            PreparaBotoAnnexos(m[tBoto2LinD], AnnexosActius(), registre, fPosicio == poMRBotons, OperacioAnnexosClient,
                               AcTotal, HiHaImatgesoAnnexesAnnexes());
        }
        if (zero) {
            m[tBotoINS].pEnabled = false;
            m[tBotoSUP].pEnabled = false;
        }
        const int f3 = CodiRecercaF3();
        if (f3 != 0 && !(fEstat == etBuit && QApplication::focusWidget()
                         && static_cast<tZ72Edit*>(QApplication::focusWidget())->text().trimmed().isEmpty())) {
            m[tBotoF3].pEnabled = true;
            m[tBotoF3].pTipusImatge = tBoto_F3;
            m[tBotoF3].pTag = 5005;
        }
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = (registre && fPosicio == poMRBotons) || (fEstat == etBuit && enCodi);
        m[tBotoF4].pEnllac = fEstat == etBuit ? kOperacioLlistaClients : 0;
        // F2 on the currency or the agent opens that file (the bar leaves it disabled without access to it).
        const QWidget* focus = QApplication::focusWidget();
        const QString enfocat = focus && isAncestorOf(focus) ? focus->objectName() : QString();
        const int enllac = enfocat == QLatin1String("DIVISA")    ? OperacioMitjansCobrament
                           : enfocat == QLatin1String("NUM_VEN") ? OperacioVenedors
                                                                 : 0;
        if (enllac != 0) {
            m[tBotoF2].pVisible = true;
            m[tBotoF2].pEnabled = true;
            m[tBotoF2].pEnllac = enllac;
            m[tBotoF2].pTag = 5004;
        } else {
            m[tBotoF2].pEnllac = 0;
        }
        return;
    }
    // History pages.
    for (const auto b : {tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoINS, tBotoSUP, tBotoINI})
        m[b].pVisible = false;
    m[tBotoINI].pVisible = true;
    m[tBotoINI].pEnabled = false;
    // F3 searches the page's grid while it has rows, and cancels a running search even when it
    // left no row.
    const auto cerca = [&m](tZ72DBGrid* g, bool files) {
        const bool buscant = g->EstaBuscant();
        m[tBotoF3].pEnabled = files || buscant;
        m[tBotoF3].pTipusImatge = buscant ? tBoto_F3_Desactivat : tBoto_F3;
        m[tBotoF3].pTag = buscant ? 5006 : 5036;
    };
    if (pagina == FullMoviments) {
        const bool files = GridMovim->TeDades();
        m[tBoto2LinA].pVisible = true;
        m[tBoto2LinA].pEnabled = anyAnt;
        m[tBotoConfig].pVisible = true;
        m[tBotoConfig].pEnabled = true;
        const QString canal = files ? GridMovim->ObteValorDBFilaActiva(cmCanal).toString().trimmed().toUpper() : QString();
        static const QList<std::pair<QString, int>> accessos = {{QStringLiteral("C@"), 39524}, {QStringLiteral("C0"), 39525},
                                                                {QStringLiteral("C1"), 39526}, {QStringLiteral("C2"), 39527},
                                                                {QStringLiteral("C3"), 39528}};
        bool f2 = false;
        for (const auto& [c, op] : accessos)
            if (canal == c)
                f2 = NivellAccesOperacio(21056) != AcNingun && NivellAccesOperacio(op) != AcNingun;
        m[tBotoF2].pVisible = true;
        m[tBotoF2].pEnabled = fNumAnysEnrera == 0 && files && f2;
        cerca(GridMovim, files);
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = files && fNumAnysEnrera == 0;
        m[tBotoFIN].pEnabled = files && fNumAnysEnrera == 0;
    } else if (pagina == FullRegistres) {
        const bool files = DBGridRegistres->TeDades();
        m[tBoto2LinA].pVisible = false;
        m[tBotoConfig].pVisible = true;
        m[tBotoConfig].pEnabled = true;
        m[tBotoF2].pVisible = true;
        m[tBotoF2].pEnabled = files;
        cerca(DBGridRegistres, files);
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = files;
        m[tBotoFIN].pEnabled = files;
    } else if (pagina == FullComptabilitat) {
        m[tBoto2LinA].pVisible = false;
        m[tBotoF2].pEnabled = false;
        m[tBotoF3].pEnabled = false;
        m[tBotoFIN].pEnabled = false;
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = true;
        m[tBotoF4].pEnllac = kOperacioLlistaClients;
    }
}

void TKDCLMF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    TZ72MANTRF::AplicaModificacions(m);
    QWidget* pagina = PageControl ? PageControl->currentWidget() : nullptr;
    if (pagina == Mant) {
        tZ72DadesDeThread* t = Principal();
        const bool editar = PotEditar() && fEstat != etBuit;
        if (auto* e = Edit("DIVISA"))
            e->setEnabled(editar && t && MultiDivisaActiu(t));
        if (auto* e = Edit("SER_FAC"))
            e->setEnabled(editar && !fSerieForcadaPerVenedor);
        if (auto* e = Edit("Ruta"))
            e->setEnabled(editar && !fRutaForcadaPerVenedor);
        if (auto* e = Edit("ALMACEN"))
            e->setEnabled(editar && t && MultiMagatzemActiu(t) && !fMagatzemForcatPerVenedor);
        const tZ72Acces acces = NivellAccesOperacio(OperacioClients);
        const bool supervisor = ExisteixGLOB() && GLOB().EsSupervisor() && TeDretModificar();
        const bool zero = (fEstat == etMostra || fEstat == etModificant) && NumeroClient() == 0;
        Codi->setEnabled(!zero
                         && (supervisor || fEstat == etBuit
                             || ((fEstat == etAlta || fEstat == etAltaPerReferencia) && TeDretAlta()))
                         && (fEstat == etBuit || acces >= AcNomesAlta));
        if (ImatgeWeb)
            ImatgeWeb->setVisible(Edit("WEB") && !Edit("WEB")->text().trimmed().isEmpty());
        ActualitzaPanells();
    }
    if (pagina == FullMoviments) {
        Boto2LinA->SetCaptionLlGran(QStringLiteral("A"));
        Boto2LinA->SetCaption2Lin(fNumAnysEnrera == 0 ? QStringLiteral("Años#Anteriores") : QStringLiteral("Año#Actual"));
    } else {
        Boto2LinA->SetCaptionLlGran(QStringLiteral("C"));
        Boto2LinA->SetCaption2Lin(QStringLiteral("Copiar#Márgenes"));
    }
    if (fEstat == etBuit) {
        Boto2LinD->SetCaptionLlGran(QStringLiteral("I"));
        Boto2LinD->SetCaption2Lin(QStringLiteral("Importar#Contabilidad"));
    } else {
        PosaBotoAnnexos(Boto2LinD, OperacioAnnexosClient);
    }
}

void TKDCLMF::PageControlChange()
{
    QWidget* pagina = PageControl->currentWidget();
    if (GridMovim && pagina != FullMoviments && fGridMovimUltimClientCarregat != Codi->TextSenseFormat().trimmed())
        GridMovim->SetActive(false);
    BuidaSaldos();
    TZ72MANTRF::PageControlChange();
    fNumAnysEnrera = 0;
    fMostraOperacionsAnyAnterior = false;
    SetPosicio(poMRBotons);
    if (pagina == Mant)
        OmpleResumClient();
    else if (pagina == FullRegistres)
        CarregaRegistres();
    else if (pagina == FullMoviments)
        CarregaMoviments();
    else if (pagina == FullComptabilitat)
        CarregaSaldosComptables();
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::BotoF2Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments) {
        if (!GridMovim->TeDades())
            return;
        QString numero;
        const QString canal = GridMovim->ObteValorDBFilaActiva(cmCanal).toString().trimmed();
        if (!DocumentMoviment(canal, GridMovim->ObteValorDBFilaActiva(cmNumDoc), GridMovim->ObteValorDBFilaActiva(cmNumAlb),
                              numero))
            return;
        AvisaNoDisponible(QStringLiteral("ventana de documentos de venta (%1 %2 %3)")
                              .arg(canal, GridMovim->ObteValorDBFilaActiva(cmSerie).toString().trimmed(), numero));
        return;
    }
    if (pagina == FullRegistres) {
        if (DBGridRegistres->TeDades())
            AvisaNoDisponible(QStringLiteral("ventana de registros de productos vendidos"));
        return;
    }
    if (pagina == Mant) {
        // On the currency and the agent the button carries its linked file (payment means, agents),
        // which the bar opens on the code typed there.
        if (BotoF2->TagNumEnllac() == OperacioMitjansCobrament || BotoF2->TagNumEnllac() == OperacioVenedors)
            return;
        if (fEstat != etBuit && fPosicio == poMRBotons) {
            AvisaNoDisponible(QStringLiteral("correspondencia"));
            return;
        }
    }
    TZ72MANTRF::BotoF2Click();
}

void TKDCLMF::BotoF3Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments || pagina == FullRegistres) {
        tZ72DBGrid* g = pagina == FullMoviments ? GridMovim : DBGridRegistres;
        if (g->EstaBuscant()) {
            g->CancelaBusqueda();
        } else if (g->TeDades()) {
            tZ72Opcions o;
            o.fPosaValorOpcio(QStringLiteral("captionfinestra"), pagina == FullMoviments ? 30638 : 32218);
            o.fPosaValorOpcio(QStringLiteral("iconofinestra"), TagDretAccesFinestra);
            g->IniciaBusqueda(o);
        }
        RefrescaBotonsSegonsPosicio();
        return;
    }
    const int codi = CodiRecercaF3();
    if (pagina == Mant && fEstat == etBuit && codi != 0) {
        // With no customer shown, a filled field searches the customers by its value; an empty
        // one does nothing.
        auto* e = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
        if (!e || e->text().trimmed().isEmpty())
            return;
        fValidarNIF = false;
        TZ72MANTRF::BotoF3Click();
        fValidarNIF = true;
        return;
    }
    if (pagina != Mant || codi == 0) {
        fValidarNIF = false;
        TZ72MANTRF::BotoF3Click();
        fValidarNIF = true;
        return;
    }
    QPointer<tZ72Edit> edit = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
    fValidarNIF = false;
    if (codi > 0) {
        if (ExecutaBuscaF3(codi, 0) == BuscaF3Triat && edit) {
            edit->setFocus(Qt::OtherFocusReason);
            if (fEstat == etMostra)
                SetEstat(etModificant);
        }
    } else if (edit) {
        TZ72FinestraBuscar* busca = CreaFinestraBuscar();
        busca->Taules = {codi == -1 ? QStringLiteral("KDMCB") : QStringLiteral("KDVEN")};
        const int r = busca->MostraFinestra(QString(), QString());
        const QString triat = r == BuscarResultatOK ? busca->ValorResultat().trimmed() : QString();
        busca->Allibera();
        if (!triat.isEmpty() && edit) {
            edit->setText(triat);
            if (fEstat == etMostra)
                SetEstat(etModificant);
            if (codi == -2)
                AplicaDadesVenedor(triat);
            edit->setFocus();
        }
    }
    fValidarNIF = true;
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::BotoF4Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullRegistres) {
        if (DBGridRegistres->TeDades())
            ImprimeixRegistres(false);
        return;
    }
    if (pagina == FullMoviments) {
        if (GridMovim->TeDades())
            AvisaNoDisponible(QStringLiteral("listado de ventas y movimientos del cliente"));
        return;
    }
    if (pagina == Mant && fEstat == etMostra) {
        AvisaNoDisponible(QStringLiteral("ficha del cliente"));
        return;
    }
    if (pagina == Mant || pagina == FullComptabilitat) {
        // With no customer shown, and on the balances page: the customers' report list, the
        // button's linked operation.
        if (tZ72SpeedButton::OnExecutaOperacioPrograma && BotoF4->TagNumEnllac() == kOperacioLlistaClients)
            tZ72SpeedButton::OnExecutaOperacioPrograma(kOperacioLlistaClients);
        return;
    }
    TZ72MANTRF::BotoF4Click();
}

void TKDCLMF::BotoFINClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullRegistres) {
        if (DBGridRegistres->TeDades())
            ImprimeixRegistres(true);
        return;
    }
    if (pagina == FullMoviments) {
        if (GridMovim->TeDades())
            AvisaNoDisponible(QStringLiteral("listado de ventas y movimientos del cliente"));
        return;
    }
    if (pagina == Mant && fEstat == etMostra && fPosicio == poMRBotons) {
        AvisaNoDisponible(QStringLiteral("ficha del cliente"));
        return;
    }
    TZ72MANTRF::BotoFINClick();
}

void TKDCLMF::BotoConfigClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina != FullMoviments && pagina != FullRegistres) {
        TZ72MANTRF::BotoConfigClick();
        return;
    }
    const bool moviments = pagina == FullMoviments;
    QString filtre = moviments ? fFiltreMoviments : fFiltreRegistres;
    if (!MostraFiltreReixa(TagDretAccesFinestra, 1393, moviments ? Text(32202, "Filtro de movimientos") : Text(32217, "Filtro de registros"),
                           ColorMarcs, moviments ? QStringLiteral("KDLIN") : QStringLiteral("KDREG"),
                           moviments ? kIdentificadorMoviments : kIdentificadorRegistres, Usuari(), filtre))
        return;
    QString error;
    const bool ok = moviments ? AplicaFiltreMoviments(filtre, &error) : AplicaFiltreRegistres(filtre, &error);
    if (!ok)
        MostraMissatge(error, mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}

// --- Movements ----------------------------------------------------------------------------------

dal::Connection* TKDCLMF::ConnexioMoviments()
{
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return nullptr;
    if (fNumAnysEnrera == 0 || !t->ConnexioEmpresaAnterior().Connected())
        return &t->ConnexioEmpresa();
    dal::Connection* c = nullptr;
    const int any = t->Exercici().toInt() - fNumAnysEnrera;
    if (fNumAnysEnrera == 1) {
        c = &t->ConnexioEmpresaAnterior();
    } else {
        if (!fConnexio_ANT)
            fConnexio_ANT = std::make_unique<dal::Connection>();
        if (fConnexio_ANT->Connected())
            fConnexio_ANT->Close();
        t->ObraBDEmpresaDeterminada(GLOB().Programa2(), QString::number(any), t->NumEmpresa().rightJustified(4, u'0'),
                                    *fConnexio_ANT);
        c = fConnexio_ANT->Connected() ? fConnexio_ANT.get() : nullptr;
    }
    if (!fMostraOperacionsAnyAnterior) {
        if (!fConnexio_ANT2)
            fConnexio_ANT2 = std::make_unique<dal::Connection>();
        if (fConnexio_ANT2->Connected())
            fConnexio_ANT2->Close();
        t->ObraBDEmpresaDeterminada(GLOB().Programa2(), QString::number(any - 1), t->NumEmpresa().rightJustified(4, u'0'),
                                    *fConnexio_ANT2);
        fMostraOperacionsAnyAnterior = fConnexio_ANT2->Connected();
    }
    return c;
}

void TKDCLMF::CarregaMoviments()
{
    if (PageControl->currentWidget() != FullMoviments || !BackEnd() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    tZ72DadesDeThread* t = Principal();
    QString titol = Text(32035, "Cliente") + QStringLiteral("   ") + Codi->TextSenseFormat().trimmed() + QStringLiteral("     ")
                    + Descrip->text().trimmed();
    titol += fNumAnysEnrera == 0 ? QStringLiteral("   ") + Text(32125, "(ejercicio actual)")
                                 : QStringLiteral("   ") + Text(32126, "Ejercicio") + u' '
                                       + QString::number(t->Exercici().toInt() - fNumAnysEnrera);
    NumeroNomEmpresa->setText(titol);
    GridMovim->SetActive(false);
    dal::Connection* c = ConnexioMoviments();
    if (!c) {
        RefrescaBotonsSegonsPosicio();
        return;
    }
    GridMovim->SetConnection(c);
    GridMovim->SetSQL(SQLMovimentsClient(NumeroClient(), MultiMagatzemActiu(t)));
    GridMovim->SetKeyFieldNames(QStringLiteral("L_CANAL;L_SERIE;L_NUM_DOC;L_LINEA"));
    GridMovim->SetColumnesOrdenades(QStringLiteral("-%1,%2,%3,%4,%5").arg(cmData).arg(cmCanal).arg(cmSerie).arg(cmNumDoc).arg(cmLinia));
    fGridMovimUltimClientCarregat = Codi->TextSenseFormat().trimmed();
    // The user's saved filter, read once per user.
    const QString usuari = Usuari();
    if (!fUsuariMovimentsLlegit || usuari != fUltimUsuariMoviments) {
        fUsuariMovimentsLlegit = true;
        fUltimUsuariMoviments = usuari;
        QString filtre;
        if (LlegeixFiltreReixaUsuari(kIdentificadorMoviments, usuari, QStringLiteral("KDLIN"), filtre))
            fFiltreMoviments = filtre;
    }
    tKDFiltreReixa f;
    if (fFiltreMovimentsActiu && !fFiltreMoviments.trimmed().isEmpty())
        f = LlegeixFiltreReixa(t, QStringLiteral("KDLIN"), fFiltreMoviments,
                               {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"),
                                QStringLiteral("L_LINEA")});
    GridMovim->FiltreAfegit = f.Ok ? f.SQL : QString();
    GridMovim->ParametresAfegits = f.Ok ? f.Parametres : QVariantMap();
    ImatgeFiltratMoviments->setVisible(!fFiltreMoviments.trimmed().isEmpty());
    ImatgeFiltratMoviments->setChecked(!GridMovim->FiltreAfegit.isEmpty());
    GridMovim->SetActive(true);
    RefrescaBotonsSegonsPosicio();
}

bool TKDCLMF::AplicaFiltreMoviments(const QString& parCondicio, QString* parError)
{
    const tKDFiltreReixa f = LlegeixFiltreReixa(Principal(), QStringLiteral("KDLIN"), parCondicio);
    if (!f.Ok) {
        if (parError)
            *parError = f.Error;
        return false;
    }
    fFiltreMoviments = parCondicio;
    fFiltreMovimentsActiu = true;
    CarregaMoviments();
    return true;
}

void TKDCLMF::ImatgeFiltratMovimentsClick()
{
    fFiltreMovimentsActiu = GridMovim->FiltreAfegit.trimmed().isEmpty();
    CarregaMoviments();
}

void TKDCLMF::CanviaAny(int parAnys)
{
    // From the open year one year back, from any year back to the open year; the year before the
    // one shown is looked for again.
    fNumAnysEnrera = qMax(0, parAnys);
    fMostraOperacionsAnyAnterior = false;
    CarregaMoviments();
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::BotoAnyAnteriorClick()
{
    if (!BotoAnyAnterior->isEnabled())
        return;
    fMostraOperacionsAnyAnterior = false;
    fNumAnysEnrera += 1;
    CarregaMoviments();
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::BotoAnySeguentClick()
{
    if (fNumAnysEnrera <= 0)
        return;
    fNumAnysEnrera -= 1;
    fMostraOperacionsAnyAnterior = true;
    CarregaMoviments();
    RefrescaBotonsSegonsPosicio();
}

// --- Registers ----------------------------------------------------------------------------------

void TKDCLMF::CarregaRegistres()
{
    if (PageControl->currentWidget() != FullRegistres || !BackEnd() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    tZ72DadesDeThread* t = Principal();
    NumeroNomRegistres->setText(Text(32035, "Cliente") + QStringLiteral("   ") + Codi->TextSenseFormat().trimmed()
                                + QStringLiteral("     ") + Descrip->text().trimmed());
    DBGridRegistres->SetActive(false);
    DBGridRegistres->SetConnection(&t->ConnexioEmpresa());
    DBGridRegistres->SetSQL(QStringLiteral("SELECT * FROM KDREG WHERE G_NUM_CLI=%1 ORDER BY G_REGISTRO").arg(NumeroClient()));
    DBGridRegistres->SetKeyFieldNames(QStringLiteral("G_NUM_CLI;G_REGISTRO"));
    const QString usuari = Usuari();
    if (!fUsuariRegistresLlegit || usuari != fUltimUsuariRegistres) {
        fUsuariRegistresLlegit = true;
        fUltimUsuariRegistres = usuari;
        QString filtre;
        if (LlegeixFiltreReixaUsuari(kIdentificadorRegistres, usuari, QStringLiteral("KDREG"), filtre))
            fFiltreRegistres = filtre;
    }
    tKDFiltreReixa f;
    if (fFiltreRegistresActiu && !fFiltreRegistres.trimmed().isEmpty())
        f = LlegeixFiltreReixa(t, QStringLiteral("KDREG"), fFiltreRegistres);
    DBGridRegistres->FiltreAfegit = f.Ok ? f.SQL : QString();
    DBGridRegistres->ParametresAfegits = f.Ok ? f.Parametres : QVariantMap();
    ImatgeFiltratRegistres->setVisible(!fFiltreRegistres.trimmed().isEmpty());
    ImatgeFiltratRegistres->setChecked(!DBGridRegistres->FiltreAfegit.isEmpty());
    DBGridRegistres->SetActive(true);
    RefrescaBotonsSegonsPosicio();
}

bool TKDCLMF::AplicaFiltreRegistres(const QString& parCondicio, QString* parError)
{
    const tKDFiltreReixa f = LlegeixFiltreReixa(Principal(), QStringLiteral("KDREG"), parCondicio);
    if (!f.Ok) {
        if (parError)
            *parError = f.Error;
        return false;
    }
    fFiltreRegistres = parCondicio;
    fFiltreRegistresActiu = true;
    CarregaRegistres();
    return true;
}

void TKDCLMF::ImatgeFiltratRegistresClick()
{
    fFiltreRegistresActiu = DBGridRegistres->FiltreAfegit.trimmed().isEmpty();
    CarregaRegistres();
}

void TKDCLMF::ImprimeixRegistres(bool parDirecte)
{
    // The registers list's dialog for the shown customer; FIN prints it straight away.
    MostraLlistaRegistresClient(21014, kAjudaClients, Codi->TextSenseFormat(), Descrip->text(), parDirecte);
}

// --- Balances -----------------------------------------------------------------------------------

void TKDCLMF::BuidaSaldos()
{
    if (!DetallGrid)
        return;
    for (int r = 0; r < 13; ++r)
        for (int c = 1; c < 7; ++c)
            DetallGrid->SetCells(c, r, QString());
    for (QLabel* l : std::as_const(TotalsSaldos))
        l->clear();
    NumeroNomSubcompte->clear();
}

void TKDCLMF::CarregaSaldosComptables()
{
    if (PageControl->currentWidget() != FullComptabilitat || !BackEnd() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    BuidaSaldos();
    tZ72DadesDeThread* t = Principal();
    tZ72Taula& taula = *BackEnd()->Taula;
    const int anyINI = t->ValorINI(QStringLiteral("I_EJERCIC")).toString().trimmed().toInt();
    const QString any = anyINI > 0 ? QString::number(anyINI) : t->Exercici();
    const QString anyAnterior = QString::number(any.toInt() - 1);
    const QString serie = taula.FieldByName(QStringLiteral("C_SER_FAC")).toString().trimmed();
    const QString subcompte = taula.FieldByName(QStringLiteral("C_SUBCTA")).toString().trimmed();
    std::unique_ptr<dal::Connection>*actual = nullptr, *anterior = nullptr;
    switch (ParellConnexioSerie(serie)) {
    case 'A': actual = &fConnexioContaA; anterior = &fConnexioContaAntA; break;
    case 'B': actual = &fConnexioContaB; anterior = &fConnexioContaAntB; break;
    case 'N': actual = &fConnexioContaN; anterior = &fConnexioContaAntN; break;
    default: break;
    }
    QVariantMap filaActual, filaAnterior;
    QString nom;
    if (actual) {
        for (auto [c, a] : {std::pair{actual, any}, std::pair{anterior, anyAnterior}}) {
            if (!*c)
                *c = std::make_unique<dal::Connection>();
            if (!(*c)->Connected())
                ObreBDComptabilitat(serie, a, **c);
        }
        if ((*actual)->Connected()) {
            fMesInicial = DataInicialConta(**actual).month();
            filaActual = LlegeixSubcompte(**actual, subcompte);
            nom = filaActual.value(QStringLiteral("S_CONCEPTO")).toString().trimmed();
        }
        if ((*anterior)->Connected())
            filaAnterior = LlegeixSubcompte(**anterior, subcompte);
    }
    NumeroNomSubcompte->setText(Text(32102, "Subcuenta") + QStringLiteral("   ") + subcompte
                                + (filaActual.isEmpty() ? QString() : QStringLiteral("     ") + nom));
    const int mes = fMesInicial < 1 ? 1 : fMesInicial;
    DetallGrid->SetCells(0, 0, Text(32099, "Apertura"));
    for (int i = 0; i < 12; ++i)
    {
        QString nomMes;
        const int m = (mes - 1 + i) % 12 + 1;
        DonaNomMesInterficie(m, true, false, nomMes);
        if (nomMes.trimmed().isEmpty() || nomMes == QString::number(300 + m)) {
            // No language catalogue loaded: the month's name in Spanish.
            nomMes = QLocale(QLocale::Spanish, QLocale::Spain).standaloneMonthName(m);
            nomMes = nomMes.left(1).toUpper() + nomMes.mid(1);
        }
        DetallGrid->SetCells(0, i + 1, nomMes);
    }
    const auto omple = [&](const QVariantMap& fila, int col0, int total0) {
        if (fila.isEmpty())
            return;
        const tKDSaldosExercici s = OmpleSaldosExercici(fila, mes);
        for (int r = 0; r < s.Files.size(); ++r) {
            DetallGrid->SetCells(col0, r, TextMoneda(s.Files[r].Deure, 2));
            DetallGrid->SetCells(col0 + 1, r, TextMoneda(s.Files[r].Haver, 2));
            DetallGrid->SetCells(col0 + 2, r, s.Files[r].TeSaldo ? TextMoneda(s.Files[r].Saldo, 2) : QString());
        }
        const Money totals[] = {s.TotalDeure, s.TotalHaver, s.Diferencia};
        for (int i = 0; i < 3; ++i) {
            QLabel* l = TotalsSaldos[total0 + i];
            l->setText(FormataNumero(totals[i], 2).rightJustified(15));
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, totals[i].units() < 0 ? QColor(Qt::red) : palette().color(QPalette::WindowText));
            l->setPalette(p);
        }
    };
    omple(filaAnterior, 1, 0);
    omple(filaActual, 4, 3);
    RefrescaBotonsSegonsPosicio();
}

// --- Web address ----------------------------------------------------------------------------------

bool TKDCLMF::event(QEvent* e)
{
    if (e->type() != QEvent::WindowActivate || !GridMovim)
        return TZ72MANTRF::event(e);
    const tKDFilaEnfocada fila = GuardaFilaEnfocada(GridMovim, cmNumDoc, cmLinia);
    const bool fet = TZ72MANTRF::event(e);
    RestauraFilaEnfocada(GridMovim, fila, cmNumDoc, cmLinia);
    return fet;
}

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
    tZ72Edit* web = Edit("WEB");
    if (!web || web->text().trimmed().isEmpty())
        return;
    const QString adreca = AdrecaWebObrible(web->text());
    if (adreca.isEmpty()) {
        MostraMissatge(QStringLiteral("Solo se abren direcciones web http o https."), mtInformation, mbOK,
                       TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    // The desktop's opener, given the address as one argument (no shell).
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {adreca}))
        MostraMissatge(QStringLiteral("No se ha podido abrir la dirección web."), mtInformation, mbOK, TagDretAccesFinestra,
                       windowTitle(), bdAceptar);
}

void MostraClients()
{
    ObreFinestraMDI(KDCLMF, OperacioClients);
}
