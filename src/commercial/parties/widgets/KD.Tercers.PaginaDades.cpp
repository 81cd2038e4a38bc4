/*
 * Lays out the data page of a party's window in code, then gives its tax id and bank account
 * editors their checks. Editors are created through the tKDCampsFormulari passed in, each with the
 * table column it belongs to, while the block structures bring the text ids and the points where
 * one window differs from another. The builders return the controls a window goes on working with,
 * among them the editors that the preparing functions take, so building comes first. From then on
 * the work is done by handlers, which run when an editor is validated or its button is pressed.
 */
#include "KD.Tercers.PaginaDades.h"

#include "KD.Mestres.Formulari.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.TaxId.h"

#include <QLabel>

namespace kdtercers {

namespace {

QString Text(int parId, const char* parReserva) { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

}  // namespace

// Stacks the identity rows from y = 76 in steps of 24, y being advanced inside each call's
// arguments; a row added in between pushes down those after it. Column names are the block's
// prefix plus a fixed ending, so prefix "C_" gives "C_NIF". The telephone is the exception: its
// whole column name comes from the block.
tKDIdentitat ConstrueixIdentitat(tKDCampsFormulari& c, QWidget* p, const tKDBlocIdentitat& b)
{
    tKDIdentitat r;
    const int xl = 16, xe = 150;
    int y = 76;
    const auto camp = [&b](const char* nom) { return b.Prefix + QLatin1String(nom); };
    c.Afegeix(p, "PERSONA", camp("PERSONA"), tCaracter, 40, 0, xl, y, xe, 300, b.Persona, "Persona");
    c.Afegeix(p, "IDIOMA", camp("IDIOMA"), tNumericPositiu, 1, 0, xl, y += 24, xe, 30, b.Idioma, "Idioma");
    c.Afegeix(p, "DOMICILIO", camp("DOMICIL"), tCaracter, 40, 0, xl, y += 24, xe, 300, b.Domicili, "Domicilio");
    c.Afegeix(p, "LOCALID", camp("LOCALID"), tCaracter, 40, 0, xl, y += 24, xe, 300, b.Localitat, "C.P./Localidad");
    c.Afegeix(p, "PAIS", camp("CODPAIS"), tCaracter, 3, 0, xl, y += 24, xe, 50, b.Pais, "País")->Majuscules = true;
    c.Afegeix(p, "TELEFONO", b.Telefon, tCaracter, 22, 0, xl, y += 24, xe, 180, b.Telefon1, "Teléfono");
    c.Afegeix(p, "TELEFAX", camp("TELEFAX"), tCaracter, 14, 0, xl, y += 24, xe, 130, b.Fax, "Fax");
    c.Afegeix(p, "EMAIL", camp("E_MAIL"), tCaracter, 60, 0, xl, y += 24, xe, 300, b.EMail, "E-mail");
    r.Web = c.Afegeix(p, "WEB", camp("WEB"), tCaracter, 60, 0, xl, y += 24, xe, 276, b.Web, "Web");
    r.ImatgeWeb = new QLabel(p);
    r.ImatgeWeb->setObjectName(QStringLiteral("ImatgeWeb"));
    r.ImatgeWeb->setText(QStringLiteral("🌐"));
    r.ImatgeWeb->setCursor(Qt::PointingHandCursor);
    r.ImatgeWeb->setGeometry(xe + 280, y, 20, 22);
    QLabel* imatge = r.ImatgeWeb;
    // The globe shows only while the web field holds more than spaces. The label is the
    // connection's context object, so Qt drops the connection when the label is destroyed.
    QObject::connect(r.Web, &QLineEdit::textChanged, imatge, [imatge](const QString& t) { imatge->setVisible(!t.trimmed().isEmpty()); });
    c.Afegeix(p, "NOMBREFISCAL", camp("NOM_FIS"), tCaracter, 40, 0, xl, y += 24, xe, 300, b.NomFiscal, "Nombre Fiscal");
    r.Nif = c.Afegeix(p, "NIF", camp("NIF"), tCaracter, 14, 0, xl, y += 24, xe, 140, b.Nif, "NIF");
    r.Nif->Majuscules = true;
    r.Nif->SetTipusBoto(TbVerificarNif);
    tZ72Edit* subcompte = c.Afegeix(p, "SUBCTA", camp("SUBCTA"), tSubcompte, 8, 0, xl, y += 24, xe, 100, b.Subcompte, "Nº Subcuenta");
    // The sub-account is created even when it is not wanted, then hidden with its label. Its row
    // is at y = 340, and as y is not advanced in that case the currency takes the same place;
    // otherwise the currency goes to 364.
    if (b.SenseSubcompte) {
        subcompte->setVisible(false);
        if (auto* l = p->findChild<tZ72Label*>(QStringLiteral("LSUBCTA")))
            l->setVisible(false);
    } else {
        y += 24;
    }
    c.Afegeix(p, "DIVISA", camp("DIVISA"), tCaracter, 2, 0, xl, y, xe, 40, b.Divisa, "Divisa")->Majuscules = true;
    c.Afegeix(p, "OBSERVAC", camp("COMENTAR"), tCaracter, 35, 0, xl, y += 24, xe, 260, b.Comentari, "Comentario");
    // This is the top of the comment's row, not the space below it: 388 with the sub-account, 364
    // without. Whatever is placed under the block must add the row's height.
    r.Y = y;
    return r;
}

// Fills the right-hand side with three blocks chained by their vertical positions: delivery starts
// 34 below the last row of conditions, collections 30 below the last of delivery. Moving a row
// therefore moves what follows. A call that passes the position without adding to it places its
// field on the same row as the one before. Columns here are fixed with "C_", unlike those of the
// identity block.
tKDControlsVenda ConstrueixBlocsVenda(tKDCampsFormulari& c, QWidget* p, const tKDBlocsVenda& b)
{
    tKDControlsVenda r;
    // Conditions, below the window's title, which stands at the top right of the panel.
    const int xc = 500, xce = 620;
    int yc = 44;
    c.Etiqueta(p, "LCondiciones", xc, yc, b.Condicions, "Condiciones");
    c.Etiqueta(p, "LTarifa", xc, yc += 24, b.Tarifa, "Tarifa");
    r.Tarifa = new tZ72ComboBox(p);
    r.Tarifa->setObjectName(QStringLiteral("COMBOTARIFA"));
    r.Tarifa->CampTaula = QStringLiteral("C_TARIFA");
    r.Tarifa->SetItems({QString(), QStringLiteral("0. Precio de coste"), QStringLiteral("1. Precio venta 1"),
                        QStringLiteral("2. Precio venta 2"), QStringLiteral("3. Precio venta 3"), QStringLiteral("4. P.V.1 sin IVA"),
                        QStringLiteral("5. P.V.2 sin IVA"), QString()});
    // Shown texts and stored values are paired by position, so both lists need the same length and
    // order. Here each has eight entries, with a blank at both ends.
    r.Tarifa->SetItemsFitxer({QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("4"), QStringLiteral("5"), QString()});
    r.Tarifa->setGeometry(xce, yc - 3, 180, 24);
    c.Etiqueta(p, "LIVA", xc, yc += 24, b.Iva, "IVA");
    r.ClasseIva = new tZ72ComboBox(p);
    r.ClasseIva->setObjectName(QStringLiteral("COMBOCLIVA"));
    r.ClasseIva->CampTaula = QStringLiteral("C_CL_IVA");
    r.ClasseIva->SetItems({QStringLiteral("E. Exento"), QStringLiteral("G. General"), QStringLiteral("D. Detallista"),
                           QStringLiteral("O. Operación intracomunitaria"), QStringLiteral("R. Recargo de equivalencia"),
                           QStringLiteral("C. Canarias, Ceuta y Melilla"), QStringLiteral("A. Agrícola"),
                           QStringLiteral("X. Exportación"), QStringLiteral("V. Inversión del sujeto pasivo")});
    // The stored letter is the one that opens the shown text at the same position; a class added
    // to one list must be added to the other.
    r.ClasseIva->SetItemsFitxer({QStringLiteral("E"), QStringLiteral("G"), QStringLiteral("D"), QStringLiteral("O"), QStringLiteral("R"),
                                 QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("V")});
    r.ClasseIva->setGeometry(xce, yc - 3, 220, 24);
    c.Etiqueta(p, "LMargen", xc, yc += 24, b.Marge, "Margen");
    // Nine narrow editors side by side, 28 wide every 30 pixels: the first at 620, the ninth at
    // 860. Their numbers stand above as separate labels, so the editors get no text. Marges keeps
    // them in order from 1 to 9, as a copy starting from the first margin needs.
    for (int i = 1; i <= 9; ++i) {
        const int x = xce + (i - 1) * 30;
        c.Etiqueta(p, QStringLiteral("LMarge%1").arg(i), x + 8, yc, 0, QString::number(i));
        r.Marges << c.Afegeix(p, QStringLiteral("DTO_MAR%1").arg(i), QStringLiteral("C_DTO_MAR%1").arg(i), tNumericPositiu, 2, 0, 0,
                              yc + 18, x, 28, 0, QString());
    }
    yc += 18;
    c.Afegeix(p, "DTO_GRAL", "C_DTO_GRAL", tNumeric, 4, 1, xc, yc += 25, xce, 60, b.DtoGeneral, "% Dto. General");
    c.Afegeix(p, "DTO_PP", "C_DTO_PP", tNumeric, 4, 1, xc + 200, yc, xc + 250, 60, b.DtoPP, "%PP");
    c.Afegeix(p, "RET_IRPF", "C_RET_IRPF", tNumeric, 4, 1, xc, yc += 24, xce, 60, b.Irpf, "%IRPF");
    r.Credit = c.Afegeix(p, "CRED_CON", "C_CRED_CON", tMoneda, 11, 2, xc + 200, yc, xc + 250, 100, b.Credit, "Crédito");
    c.Etiqueta(p, "LSistFac", xc, yc += 26, b.SistemaFacturacio, "Sist. Facturación");
    r.SistemaFacturacio = new tZ72ComboBox(p);
    r.SistemaFacturacio->setObjectName(b.NomSistemaFacturacio);
    r.SistemaFacturacio->CampTaula = QStringLiteral("C_SIS_FACT");
    r.SistemaFacturacio->SetItems({QStringLiteral("0. Por albarán"), QStringLiteral("1. Diaria"), QStringLiteral("2. Semanal"),
                                   QStringLiteral("3. Quincenal"), QStringLiteral("4. Mensual"), QStringLiteral("9. Sin factura")});
    // Position and stored value part ways at the end: the sixth entry is stored as 9, so the index
    // cannot serve as the value.
    r.SistemaFacturacio->SetItemsFitxer({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                         QStringLiteral("4"), QStringLiteral("9")});
    r.SistemaFacturacio->setGeometry(xce, yc - 3, 180, 24);
    c.Afegeix(p, "SER_FAC", "C_SER_FAC", tCaracter, 1, 0, xc, yc += 24, xce, 30, b.Serie, "Serie")->Majuscules = true;
    c.Afegeix(p, "COPIAS", "C_COPIAS", tNumericPositiu, 1, 0, xc + 200, yc, xc + 250, 30, b.Copies, "Copias");
    tZ72Edit* venedor = c.Afegeix(p, "NUM_VEN", "C_NUM_VEN", tNumericPositiu, 2, 0, xc, yc += 24, xce, 40, b.Venedor, "Vendedor");
    // Copied because b is only a reference, and the handler runs after this function has returned,
    // when the block may no longer exist.
    const std::function<void(const QString&)> aplica = b.AplicaVenedor;
    // The handler accepts whatever was typed; it only passes a number on to be applied. An empty
    // agent or "0" is accepted without calling the function, as is any agent when the block
    // brought none.
    venedor->OnValida = [aplica](tZ72Edit*, QString& parText, bool) {
        const QString t = parText.trimmed();
        if (!t.isEmpty() && t != QLatin1String("0") && aplica)
            aplica(t);
        return true;
    };
    c.Afegeix(p, "GRUPO", "C_GRUPO", tNumericPositiu, 2, 0, xc + 200, yc, xc + 250, 40, b.Grup, "Grupo");
    r.ImpostEspecial = new tZ72CheckBox(p);
    r.ImpostEspecial->setObjectName(QStringLiteral("CBImpEsp"));
    r.ImpostEspecial->CampTaula = QStringLiteral("C_IMPU_ESP");
    r.ImpostEspecial->SetCaption(Text(b.ImpostEspecial, "I.B.Azucar"));
    r.ImpostEspecial->move(xc, yc += 25);
    r.ImpostEspecial->AjustaAmplada();

    // Delivery.
    int ye = yc + 34;
    c.Etiqueta(p, "LEnvio", xc, ye, b.Enviament, "Envío Mercancía");
    c.Afegeix(p, "Nom_envio", "C_NOM_ENV", tCaracter, 40, 0, xc, ye += 24, xce, 260, b.NomEnviament, "Nombre");
    c.Afegeix(p, "DomiciliEnvio", "C_DOM_ENV", tCaracter, 40, 0, xc, ye += 24, xce, 260, b.DomiciliEnviament, "Domicilio");
    c.Afegeix(p, "LocalitatEnvio", "C_LOC_ENV", tCaracter, 40, 0, xc, ye += 24, xce, 260, b.LocalitatEnviament, "C.P./Local.");
    r.AlbaraValorat = new tZ72CheckBox(p);
    r.AlbaraValorat->setObjectName(QStringLiteral("ALBVALORADO"));
    r.AlbaraValorat->CampTaula = QStringLiteral("C_ALB_VAL");
    r.AlbaraValorat->SetCaption(Text(b.AlbaraValorat, "Alb. Val."));
    r.AlbaraValorat->move(xc, ye += 25);
    r.AlbaraValorat->AjustaAmplada();
    c.Afegeix(p, "ALMACEN", "C_ALMACEN", tNumericPositiu, 2, 0, xc + 110, ye, xc + 180, 40, b.Magatzem, "Almacén");
    c.Afegeix(p, "Ruta", "C_RUTA_ENV", tNumericPositiu, 2, 0, xc + 230, ye, xc + 270, 40, b.Ruta, "Ruta");
    c.Afegeix(p, "Ports", "C_PORTES", tCaracter, 1, 0, xc + 320, ye, xc + 370, 30, b.Ports, "Portes")->Majuscules = true;

    // Collections.
    int yp = ye + 30;
    c.Etiqueta(p, "LCobros", xc, yp, b.Cobraments, "Cobros");
    c.Afegeix(p, b.NomFormaCobrament, "C_FOR_PAGO", tCaracter, 7, 0, xc, yp += 24, xce, 80, b.FormaCobrament, "Forma");
    c.Afegeix(p, "DIAPAGOA", "C_DIAPAGOA", tNumericPositiu, 2, 0, xc + 250, yp, xc + 300, 34, b.DiesPagament, "Días");
    // The second payment day shares the row and the label of the first, so it has no text of its
    // own.
    c.Afegeix(p, "DIAPAGOB", "C_DIAPAGOB", tNumericPositiu, 2, 0, 0, yp, xc + 338, 34, 0, QString());
    c.Afegeix(p, "REM_BCO", "C_REM_BCO", tNumericPositiu, b.LongitudRemesa, 0, xc + 380, yp, xc + 430, 50, b.Remesa, "Remesa");
    c.Afegeix(p, "FINIVAC", "C_FINI_VAC", tData, 8, 0, xc, yp += 24, xc + 142, 90, b.VacancesInici, "Vacaciones F. Inicial");
    c.Afegeix(p, "FFINVAC", "C_FFIN_VAC", tData, 8, 0, xc + 250, yp, xc + 320, 90, b.VacancesFi, "F. Final");
    r.Iban = c.Afegeix(p, "CCC_BCO", "C_IBAN_BCO", tCaracter, 34, 0, xc, yp += 24, xce, 300, b.Iban, "IBAN");
    r.Iban->Majuscules = true;
    r.Iban->SetTipusBoto(TbVerificarIBAN);
    c.Afegeix(p, "BIC_BCO", "C_BIC_BCO", tCaracter, 11, 0, xc, yp += 24, xce, 110, b.Bic, "BIC")->Majuscules = true;
    c.Afegeix(p, "ENT_BCO", "C_ENT_BCO", tCaracter, 20, 0, xc, yp += 24, xce, 170, b.Entitat, "Entidad");
    c.Afegeix(p, "LOC_BCO", "C_LOC_BCO", tCaracter, 20, 0, 0, yp, xce + 176, 170, 0, QString());
    return r;
}

// Call it once the fields exist, as it resizes only those it finds. Editors nested in another
// widget are left alone, and so are the window's code and description. A height of 23 leaves one
// pixel between rows.
void AjustaAlcadaEditors(TZ72MANTRF& f, QWidget* p)
{
    // Rows 24 pixels apart: editors one row high.
    for (tZ72Edit* e : p->findChildren<tZ72Edit*>(Qt::FindDirectChildrenOnly))
        if (e != f.Codi && e != f.Descrip)
            e->resize(e->width(), 23);
}

// Installs the check made on validation and the action of the button. Both handlers keep pointers
// to the window and to control, so control must live as long as the editor can call them; its
// options are read at each call and may be changed later.
void PreparaNif(TZ72MANTRF& f, tZ72Edit* nif, tKDControlNif& control)
{
    TZ72MANTRF* finestra = &f;
    tKDControlNif* estat = &control;
    // The country is read at each check, so the tax id is judged by the country on the page at
    // that moment. A window without that editor gives an empty prefix.
    const auto prefixPais = [finestra] {
        const auto* pais = finestra->findChild<tZ72Edit*>(QStringLiteral("PAIS"));
        return pais ? DonaPrefixIVADeISO2(DonaISO2DeCodiPais(pais->text().trimmed())) : QString();
    };
    // Remembers the party and tax id as one key, such as "12|B1", before calling out; a validation
    // set off by the warning itself then finds the pair already noted.
    const auto avisa = [finestra, estat](const QString& parNif) {
        estat->Avisat = finestra->Codi->TextSenseFormat().trimmed() + u'|' + parNif;
        if (estat->AvisaRepetit)
            estat->AvisaRepetit(parNif);
    };
    nif->OnValida = [finestra, estat, prefixPais, avisa](tZ72Edit* e, QString& parText, bool parMissatges) {
        if (!estat->Validar || parText.trimmed().isEmpty())
            return true;
        QString camp = parText;
        bool valid = false;
        // One corrected is taken corrected; without questions only a right one passes.
        const bool mantingut = ValidaNIFPais(parText, camp, prefixPais(), parMissatges ? 1 : 0, &valid);
        if (valid)
            parText = camp;
        // The repeated tax id is looked at only for a valid one, with messages allowed and the
        // option on. Otherwise the answer is given here: an invalid one passes only if messages
        // are allowed, AcceptaMantingut is set and ValidaNIFPais returned true.
        if (!valid || !parMissatges || !estat->AvisaAlValidar)
            return valid || (parMissatges && estat->AcceptaMantingut && mantingut);
        // A new party has no stored tax id of its own (the editor may still hold the one of the
        // party shown before).
        const tEstat e0 = finestra->Estat();
        const bool nou = e0 == etAlta || e0 == etAltaPerReferencia;
        const QString clau = finestra->Codi->TextSenseFormat().trimmed() + u'|' + camp.trimmed();
        // After "12|B1" has been warned of, validating the same pair again is silent, while B1
        // under code 13 warns anew. With NomesSiCanvia a stored party is also left in peace while
        // its tax id equals the original. The warning does not refuse the tax id.
        if (clau != estat->Avisat && (!estat->NomesSiCanvia || nou || camp.trimmed() != e->vOriginal.trimmed()))
            avisa(camp.trimmed());
        return valid;
    };
    nif->OnPulsaBusca = [finestra, estat, prefixPais, avisa](tZ72Edit* e) {
        // In an empty window the button stands for the F3 search. With F3 disabled, BuitNomesBusca
        // makes it do nothing; without that option it goes on to verify what is typed.
        if (finestra->Estat() == etBuit && (estat->BuitNomesBusca || finestra->BotoF3->isEnabled())) {
            if (finestra->BotoF3->isEnabled())
                finestra->BotoF3Click();
            return;
        }
        QString camp = e->text();
        bool valid = false;
        ValidaNIFPais(e->text(), camp, prefixPais(), 3, &valid);
        // Pressing the button warns each time, even for a pair already noted, because it is an
        // explicit request. An invalid tax id leaves the text as it was.
        if (valid) {
            e->setText(camp);
            if (!camp.trimmed().isEmpty())
                avisa(camp.trimmed());
        }
        e->setFocus();
    };
}

// Installs the account's check and its button. The callback is copied into both handlers, so
// whatever it captured must outlive the editor's use of it.
void PreparaIBAN(TZ72MANTRF& f, tZ72Edit* iban, const std::function<void()>& parCompletaBIC, bool parCompletaAlValidar,
                 bool parBuitBusca)
{
    TZ72MANTRF* finestra = &f;
    iban->OnValida = [finestra, parCompletaBIC, parCompletaAlValidar](tZ72Edit*, QString& parText, bool) {
        if (parText.trimmed().isEmpty())
            return true;
        QString t = parText.trimmed();
        bool espanyol = true;
        // An account that fails refuses the field and leaves the typed text untouched, since the
        // check works on the copy t.
        if (!ValidaCompteOIBAN(t, espanyol, false))
            return false;
        parText = t;
        // Queued so that it runs after this handler has returned, when the editor can already hold
        // the text handed back in parText. A record merely shown is left out, as completing the
        // BIC could turn it into a modified one. If the window is destroyed first, Qt drops the
        // call.
        if (parCompletaAlValidar && finestra->Estat() != etBuit && finestra->Estat() != etMostra)
            QMetaObject::invokeMethod(finestra, parCompletaBIC, Qt::QueuedConnection);
        return true;
    };
    iban->OnPulsaBusca = [finestra, parCompletaBIC, parBuitBusca](tZ72Edit* e) {
        if (parBuitBusca && finestra->BotoF3->isEnabled() && finestra->Estat() == etBuit) {
            finestra->BotoF3Click();
            return;
        }
        QString t = e->text().trimmed();
        // Twenty characters alone do not prove a Spanish account, as an Austrian IBAN has the same
        // length. The first four decide: "2100" converts to a number, while "AT61" gives 0 and
        // goes to the IBAN check.
        if (t.size() == 20 && t.left(4).toInt() != 0) {
            // A Spanish account becomes its IBAN only when its control digits are right.
            if (ValidaCompteBancari(t))
                t = CalculaIBANES(t);
        } else {
            ValidaIBAN(t, true, true, false);
        }
        // The text goes back to the editor before the BIC is completed, so the callback can run
        // directly here, without the queue. Both happen whatever the check's outcome.
        e->setText(t);
        parCompletaBIC();
        e->setFocus();
    };
}

}  // namespace kdtercers
