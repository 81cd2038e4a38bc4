// The customer window: building its pages.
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
#include "KD.Operacions.MantenimentCLI.Intern.h"

using namespace KDCLMFIntern;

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
    ImatgeFiltratMoviments = CreaIconaFiltreReixa(FullMoviments, QStringLiteral("ImatgeFiltratMoviments"));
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
    ImatgeFiltratRegistres = CreaIconaFiltreReixa(FullRegistres, QStringLiteral("ImatgeFiltratRegistres"));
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
