/*
 * Closes a work order into a delivery note or an invoice in two phases. Genera first reads the
 * customer and the stored lines, builds a form in memory with one row per line, and adds up
 * commission, profit and department amounts. Each attempt then opens its own transaction, claims
 * the order, takes a number, writes the document and links the order to it. The form and the sums
 * are built once and serve every attempt, so a new attempt puts just its new number in the form. A
 * failed step throws ErrorPas, whose flag decides between another attempt and giving up.
 */
#include "KD.Operacions.OrdresTreball.Generacio.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Operacions.OrdresTreball_B.h"
#include "KD.Operacions.VECL.Formulari.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

QString Tx(int parId, const char* parDefecte)
{
    // A missing text shows up as an empty string or as the number itself (39067 gives "39067");
    // both fall back to the default.
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Null, empty or non-integer text gives 0, so "12.5" gives 0 and not 12; amounts go through
// VariantAMoneda instead.
qint64 Enter(const QVariant& v) { return Text(v).trimmed().toLongLong(); }
// Drops the decimals without rounding: 12.75 gives 12.
qint64 Sencer(Money m) { return m.units() / Money::Scale; }
QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// A step that failed: the transaction is rolled back by its owner.
struct ErrorPas {
    // Becomes the Error text of the result, or the tail of the final message when the attempts run
    // out.
    QString Missatge;
    bool NumeroPres = false;  // the number went to another workstation meanwhile: try again
};

// The columns of the document the lines are handed over in, by line field; the grid position is
// the column's place (positions 11 and 15 carry the serial number and, on invoices, the
// delivery-note number).
const char* const kColumnes[] = {"L_CODIGO",   "L_DESCRIP", "L_CANTIDAD", "L_P_UNIT",   "L_TIPO_IVA", "L_DTO",
                                 "L_DTO_GEN",  "L_DTO_PP",  "L_SECCION",  "L_ADIC1",    "L_ADIC2",    "L_FECH_DOC",
                                 "L_FECH_ENT", "L_ALMACEN_S", "L_IMP_COM", "L_IMP_BEN", "L_USUARIO",  "L_FOR_PAGO",
                                 "L_REM_BCO",  "L_NUM_VEN"};
// Taken from the array, so the three extra columns below move along when a name is added; the
// cells filled by index in Genera must then be moved by hand.
constexpr int kNumColumnes = int(sizeof(kColumnes) / sizeof(kColumnes[0]));
// After the named columns: the serial number, the delivery-note number and the stock state.
constexpr int kColSerie = kNumColumnes, kColAlbara = kNumColumnes + 1, kColStock = kNumColumnes + 2;

int PosicioColumna(int parIndex)
{
    // Positions 11, 15 and 16 mean something of their own; the named columns skip them.
    int p = parIndex;
    // The two steps build on each other: index 10 stays at 10, 11 goes to 12, 13 to 14, while 14
    // first becomes 15 and then 17. The last index, 19, ends at 22, well below the stock state at
    // 30.
    if (p >= 11)
        ++p;
    if (p >= 15)
        p += 2;
    return p;
}

}  // namespace

// Keeps references to the store and its context, so both must outlive this object.
tKDOTRGeneraDocument::tKDOTRGeneraDocument(tKDOTMF_B& parStore) : fStore(parStore), fContext(parStore.Context()) {}

// Example: 3 units at 12.50 with line discount 10 make 37.50, then 33.75; at tariff 5 with a
// general discount of 4 the result is 32.40.
Money tKDOTRGeneraDocument::CalculaImportDepartament(int parTarifa, Money parDtoGeneral, Money parDtoLinia,
                                                      Money parPreu, Money parQuantitat)
{
    // The line discount counts in whole points, so 10.50 takes off 10.
    qint64 dto = Sencer(parDtoLinia);
    if (dto == 99)
        dto = 100;
    // Stops before the percentage is applied, as a discount above 100 would turn the amount
    // negative.
    if (dto >= 100)
        return Money();
    const Money cent = Money::fromInteger(100);
    // Four decimals are kept here so that the cents are settled in the discount step; with no
    // discount that step still runs at 100 per cent and does the rounding.
    Money import = ArrodoneixMoneda(4, MultiplicaMoneda(parQuantitat, parPreu));
    // What is left after each discount, rounded once to cents, as a line's amount is.
    import = PercentatgeArrodonit(import, cent - Money::fromInteger(dto), 2);
    if (parTarifa == 5)
        import = PercentatgeArrodonit(import, cent - parDtoGeneral, 2);
    return import;
}

QString tKDOTRGeneraDocument::Referencia(QChar parTipus, const QString& parSerie, qint64 parNumero)
{
    // Type L, series A and number 42 give "LA    42"; a number longer than six digits is not cut.
    return QString(parTipus) + parSerie + QString::number(parNumero).rightJustified(6, u' ');
}

// The lines come from KDLIN, but the dates, discounts and totals come from parDoc, so the order on
// screen must already be saved for the two to agree. Series, number and reference are filled in
// the result only after the commit.
tKDOTRResultatDocument tKDOTRGeneraDocument::Genera(const tKDOTRDocumentOrdre& parDoc)
{
    tKDOTRResultatDocument r;
    const bool factura = parDoc.Tipus == tKDOTRTipusDocument::Factura;
    const QString canal = factura ? L("C3") : L("C2");
    // A negative customer number selects series "_" for an invoice and overrides SerieFactura;
    // delivery notes use series A whatever the customer.
    const QString serie = factura ? (parDoc.Client < 0 ? L("_") : parDoc.SerieFactura.trimmed()) : L("A");
    if (serie.isEmpty()) {
        r.Error = QStringLiteral("La factura no tiene serie.");
        return r;
    }
    // The customer tables are searched by the positive number; the sign matters just for the
    // series and for the invoice row, which gets the signed value.
    const qint64 client = qAbs(parDoc.Client);

    // Everything is read before the transaction starts.
    tZ72Opcions cli;
    QList<QVariantMap> linies;
    // The values of the order's line extra fields (one set for all its lines) go into every line of
    // the new document.
    QList<tKDFilaCampsExtra> extres;
    try {
        fStore.SincronitzaCLI_PCL_VEN_PRO(client, cli);
        cli = fStore.MatCLI();
        // A read operation of its own, confirmed before any writing starts, so it holds nothing
        // open while the articles are worked out.
        tKDOperacioBD lectura(&fContext.ConnexioEmpresa());
        linies = lectura.Files(L("SELECT * FROM KDLIN WHERE L_CANAL='C5' AND L_SERIE='A' AND L_NUM_DOC=:n ORDER BY L_LINEA"),
                               {{L("n"), parDoc.Ordre}});
        if (fStore.TeCampsExtraLinies())
            extres = LlegeixCampsExtraLinies(fContext, lectura.Transaccio(), fStore.DocumentCampsExtra(parDoc.Ordre));
        lectura.Confirma();
    } catch (const Exception& e) {
        r.Error = e.message();
        return r;
    }
    const auto c = [&cli](const char* camp) { return Text(cli.fBuscaValorOpcio(L(camp))).trimmed(); };
    const int tarifa = c("C_TARIFA").toInt();
    const QString forPago = c("C_FOR_PAGO");
    const int remBco = c("C_REM_BCO").toInt();
    const int venedor = c("C_NUM_VEN").toInt();
    const bool descLlarga = fStore.OpcionsEspecials12() == topc12_DescripcioLlarga;
    const bool ambSeries = NumerosFabricacioActius(&fContext) && fStore.ConfCol().Te(otcNumFabricacio);
    const QString usuari = fContext.LUsuari();

    // The form the document back end saves: the header and one grid row per line.
    tKDFormulariMemoria form;
    form.PosaValorCarregat(L("L_CANAL"), canal);
    form.PosaValorCarregat(L("SERIE"), serie);
    form.PosaValorCarregat(L("CLI_PCL_PRO"), QString::number(client));
    for (int i = 0; i < kNumColumnes; ++i)
        form.AfegeixColumna({L(kColumnes[i]), PosicioColumna(i)});
    form.AfegeixColumna({QString(), 11});
    form.AfegeixColumna({QString(), 15});
    form.AfegeixColumna({L("L_ST_STOCK"), 30});

    Money comissioTotal, beneficiTotal;
    tKDExplotacioFactura deps{};
    QList<QPair<int, int>> ivaApart;  // line number, VAT type
    // Only tariff 5 carries the general discount on the line itself; at other tariffs the line's
    // column gets 0 and the discount reaches the invoice through its header row.
    const Money dtoGenLinia = tarifa == 5 ? parDoc.DescompteGEN : Money();
    const auto afegeix = [&](const QString& codi, const QString& desc, int iva, const QString& seccio, const QString& adic1,
                             const QString& adic2, Money dto, Money preu, Money quant, int magatzem, const QDate& data,
                             const QString& usuariLinia, Money com, Money ben, const QString& serial) {
        // The indexes follow the order of kColumnes, not the grid positions; a change in that
        // array must be repeated here.
        QStringList cel(kNumColumnes + 3);
        cel[0] = codi;
        cel[1] = desc;
        cel[2] = MonedaAText(quant);
        cel[3] = MonedaAText(preu);
        // The grid of the document back end takes types 0 to 3; the others are written after it.
        if (iva < 0 || iva > 3)
            ivaApart.append({form.RowCount() + 1, iva});
        cel[4] = QString::number(iva < 0 || iva > 3 ? 0 : iva);
        cel[5] = QString::number(tarifa == 5 ? 0 : Sencer(dto));
        cel[6] = MonedaAText(dtoGenLinia);
        cel[7] = MonedaAText(parDoc.DescomptePP);
        cel[8] = seccio;
        cel[9] = adic1;
        cel[10] = adic2;
        cel[11] = Data(data);
        cel[12] = Data(parDoc.DataFi);
        cel[13] = QString::number(magatzem);
        cel[14] = MonedaAText(com);
        cel[15] = MonedaAText(ben);
        cel[16] = usuariLinia;
        cel[17] = forPago;
        cel[18] = QString::number(remBco);
        cel[19] = QString::number(venedor);
        cel[kColSerie] = serial;
        cel[kColAlbara] = factura ? L("0") : QString();
        // The document's lines take over the stock movement, which is why the order's own lines
        // are set to 0 before the commit; changing one without the other would count the goods
        // twice or not at all.
        cel[kColStock] = L("1");
        form.AfegeixFila(cel);
    };

    // The comment line that names the order.
    const QString comentari = (Tx(39067, "Orden de trabajo nº ") + QString::number(parDoc.Ordre)).trimmed();
    // Added before the loop so that it heads the document. The default text takes 20 of the 30
    // characters, which leaves room for ten digits.
    afegeix(QString(), comentari.left(30), 0, QString(), QString(), QString(), Money(), Money(), Money(), 0,
            parDoc.DataOrdre, usuari, Money(), Money(), QString());

    tZ72Opcions article;
    for (const QVariantMap& f : std::as_const(linies)) {
        QString codi = Text(f.value(L("L_CODIGO"))).trimmed();
        const QString usuariLinia = Text(f.value(L("L_USUARIO"))).trimmed();
        // Continuation rows stay separate rows here and keep "~" as their user, which marks them
        // as part of the description above; other rows get the user who closes the order.
        const bool continuacio = usuariLinia == u"~";
        const int iva = int(Enter(f.value(L("L_TIPO_IVA"))));
        const int seccio = int(Enter(f.value(L("L_SECCION"))));
        const Money dto = Money::fromInteger(Sencer(VariantAMoneda(f.value(L("L_DTO")))));
        Money preu = VariantAMoneda(f.value(L("L_P_UNIT")));
        Money quant = VariantAMoneda(f.value(L("L_CANTIDAD")));
        // With long descriptions a continuation row is text only: zero price and quantity keep it
        // out of the amounts.
        if (descLlarga && continuacio)
            preu = quant = Money();
        QDate data = f.value(L("L_FECH_DOC")).toDate();
        // A delivery note dates a line of an earlier year on the order's date, without its article.
        if (!factura && data.isValid() && parDoc.DataOrdre.isValid() && data.year() < parDoc.DataOrdre.year()) {
            data = parDoc.DataOrdre;
            // Code 0 counts as no article below, so the line gets no serial number, commission or
            // profit, but its price and quantity still add to the department amount. An invoice
            // keeps both the old date and the article.
            codi = L("0");
        }
        const QString adic1 = Text(f.value(L("L_ADIC1")));
        const QString adic2 = Text(f.value(L("L_ADIC2")));
        QString serial;
        // With both parts present the first is padded or cut to 8 characters, so the second starts
        // at a fixed place: "AB12" and "7" give "AB12    7". With the second blank, the first is
        // used unpadded.
        if (ambSeries && !codi.isEmpty() && codi != u"0" && !(adic1 + adic2).trimmed().isEmpty())
            serial = adic2.trimmed().isEmpty() ? adic1.trimmed() : adic1.leftJustified(8, u' ', true) + adic2.trimmed();
        // Stay at zero for rows without an article, so that adding them to the totals below
        // changes nothing.
        Money com, ben;
        if (!codi.isEmpty() && codi != u"0") {
            fStore.SincronitzaART(codi, article);
            DonaCostIPreuArticle(ben, com, DonaColumnaPreuTarifa(tarifa), parDoc.DescompteGEN, serie, parDoc.NIvas, codi,
                                 preu, NormalitzaTipusIva(iva), dto, quant, seccio, article, cli, &fContext);
        }
        afegeix(codi, Text(f.value(L("L_DESCRIP"))), iva, QString::number(seccio), adic1.trimmed(), adic2.trimmed(), dto,
                preu, quant, int(Enter(f.value(L("L_ALMACEN_S")))), data, continuacio ? L("~") : usuari, com, ben, serial);
        // The hundreds of the section pick the department: 345 goes to 3. Sections from 1000 up go
        // to 9 and negative ones to 0, which keeps the index within ten places.
        const int dep = qBound(0, seccio / 100, 9);
        deps[size_t(dep)] = ArrodoneixA2Decimals(
            deps[size_t(dep)] + CalculaImportDepartament(tarifa, parDoc.DescompteGEN, dto, preu, quant));
        comissioTotal = ArrodoneixA2Decimals(comissioTotal + com);
        beneficiTotal = ArrodoneixA2Decimals(beneficiTotal + ben);
    }

    // The levy articles a document of a paying customer may need exist before the transaction.
    if ((SectorCarniActiu(&fContext) || ImpostSucreActiu(&fContext)) && c("C_IMPU_ESP") == u"S")
        CreaArticlesEspecials(&fContext);

    tKDVECL_B docs(fContext);
    docs.ObraTaules();

    // OnPas may be empty. An Exception thrown from it is caught like a failed statement, so it
    // ends the closing and undoes the steps before it.
    const auto pas = [this](tKDOTRPasDocument parPas) {
        if (OnPas)
            OnPas(parPas);
    };
    // At least one attempt is made, even with Intents at 0 or below.
    const int intents = std::max(1, Intents);
    for (int intent = 1; intent <= intents; ++intent) {
        try {
            // Declared inside the try, so a throw destroys it before the handlers run; the next
            // attempt then finds the order open again.
            tKDOperacioBD op(&fContext.ConnexioEmpresa());
            // The order, held against a second closing.
            pas(tKDOTRPasDocument::Ordre);
            // The link is tested in the same statement that changes the order, which leaves no gap
            // between checking and claiming. No row changed means that the order is missing or
            // already linked. The link itself is written at the end, once the number is known.
            op.Executa(L("UPDATE KDOTR SET T_ESTADO=:e WHERE T_NUMERO=:n AND (T_AF IS NULL OR T_AF='')"),
                       {{L("e"), LletraEstatusOrdreTreball(etOTRTancada)}, {L("n"), parDoc.Ordre}});
            if (op.FilesAfectades() != 1)
                throw ErrorPas{QStringLiteral("La orden %1 no existe o ya está cerrada en un documento.").arg(parDoc.Ordre)};

            // The number, read and taken inside the transaction.
            pas(tKDOTRPasDocument::Numero);
            qint64 numero = 0;
            if (factura) {
                // A series without invoices gives a null maximum, which reads as 0, so its first
                // number is 1. Nothing reserves the number here: a clash shows up as a repeated
                // key when the invoice row is written.
                const QVariantList m = op.PrimeraFila(
                    L("SELECT MAX(F_NUM_FAC) FROM KDFAC WHERE F_CANAL=:c AND F_SERIE=:s"), {{L("c"), L("C")}, {L("s"), serie}});
                numero = (m.isEmpty() ? 0 : Enter(m.at(0))) + 1;
            } else {
                const QVariantList m = op.PrimeraFila(L("SELECT I_N_ALBAR FROM KDINI"));
                const qint64 vell = m.isEmpty() ? 0 : Enter(m.at(0));
                numero = vell;
                // After 999999 the count starts again at 1, passing over numbers still in use.
                for (int salts = 0;; ++salts) {
                    // From 999999 the next candidate is 1; a candidate that already has
                    // delivery-note lines is passed over and the search goes on from it.
                    numero = numero + 1 > 999999 ? 1 : numero + 1;
                    const QVariantList u = op.PrimeraFila(
                        L("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_SERIE='A' AND L_NUM_DOC=:n"), {{L("n"), numero}});
                    if (u.isEmpty() || Enter(u.at(0)) == 0)
                        break;
                    // Ends the search after a full round; without this limit it would never stop
                    // when every number is in use.
                    if (salts >= 999999)
                        throw ErrorPas{QStringLiteral("No queda ningún número de albarán libre.")};
                }
                // Works as a compare and swap: if two workstations read 120 and one stores 121,
                // the other no longer matches a row with 120 and must start a new attempt.
                op.Executa(L("UPDATE KDINI SET I_N_ALBAR=:nou WHERE I_N_ALBAR=:vell"), {{L("nou"), numero}, {L("vell"), vell}});
                if (op.FilesAfectades() != 1)
                    throw ErrorPas{QStringLiteral("Otro puesto ha tomado el número de albarán."), true};
            }
            form.PosaValor(L("L_NUM_DOC"), QString::number(numero));

            if (factura) {
                pas(tKDOTRPasDocument::Factura);
                tKDCapiPeuFactura cp;
                cp.EstatCompraVenda = eVenda;
                cp.Nou = true;
                cp.NumFAC = int(numero);
                cp.DataFAC = parDoc.DataFactura;
                cp.NCliPro = int(parDoc.Client);
                cp.DadesEmp = parDoc.DadesEmp;
                cp.Serie = serie;
                cp.DiaPagoA = c("C_DIAPAGOA").toInt();
                cp.DiaPagoB = c("C_DIAPAGOB").toInt();
                cp.ForPago = forPago;
                cp.DTO = parDoc.DescompteGEN;
                cp.DTOPP = parDoc.DescomptePP;
                cp.Venedor = venedor;
                cp.Banc = remBco;
                cp.SBC = c("C_SUBCTA").toInt();
                cp.Comissio = comissioTotal;
                cp.Benefici = beneficiTotal;
                cp.Explotacio = deps;
                cp.Acumulats = parDoc.Acumulats;
                cp.NIvas = parDoc.NIvas;
                // The IRPF rate is the customer's own and replaces the one that came with the
                // order's rates.
                cp.NIvas[tpIRPF] = VariantAMoneda(cli.fBuscaValorOpcio(L("C_RET_IRPF")));
                cp.IvasEnUs = parDoc.IvasEnUs;
                cp.ClauIvaActual = c("C_CL_IVA");
                // Tells a taken invoice number from other failures: a repeated key leads to a new
                // attempt with a fresh maximum, anything else ends the closing.
                bool repetida = false;
                try {
                    GravaCapiPeuFactura(cp, &op.Transaccio(), false, &repetida);
                } catch (const Exception& e) {
                    throw ErrorPas{e.message(), repetida};
                }
            }

            // The lines, with the serial numbers they sell, through the document back end.
            pas(tKDOTRPasDocument::Linies);
            // Lends this transaction to the back end for the save, so that the lines are undone
            // along with the rest if a later step fails.
            docs.TransaccioCridant = &op.Transaccio();
            QString campError;
            tZ72BDError tipus = bdErr_No;
            const bool gravat = docs.GravaReixa(form, form, campError, tipus, false, 0);
            docs.TransaccioCridant = nullptr;
            if (!gravat)
                throw ErrorPas{docs.MissatgeErrorGrava, tipus == bdErr_ClaveRepetida};
            // Puts back the real VAT type of the lines that went through the grid with type 0; it
            // has to follow the save, since the rows do not exist before it.
            for (const auto& [linia, iva] : std::as_const(ivaApart))
                op.Executa(L("UPDATE KDLIN SET L_TIPO_IVA=:i WHERE L_CANAL=:c AND L_SERIE=:s AND L_NUM_DOC=:n AND L_LINEA=:l"),
                           {{L("i"), iva}, {L("c"), canal}, {L("s"), serie}, {L("n"), numero}, {L("l"), linia}});
            if (!extres.isEmpty()) {
                // The lines typed on the new document itself (an invoice's stand apart from those of
                // its delivery notes by number 0).
                QList<tKDFilaCampsExtra> valors{extres.first()};
                valors.first().NumAlb = 0;
                EscriuCampsExtraLinies(fContext, op.Transaccio(), tKDDocumentCampsExtra{canal, serie, numero, factura},
                                       valors);
            }

            if (factura) {
                // The customer's last sale, moved forward only. The yearly invoicing and profit
                // follow the invoice row itself (the database adds its base and profit when the
                // row is written), so they are not added a second time here.
                pas(tKDOTRPasDocument::Client);
                op.Executa(L("UPDATE KDCLI SET C_ULT_VEN=CASE WHEN (C_ULT_VEN IS NULL OR "
                             "C_ULT_VEN<:pULT_VEN) THEN :pULT_VEN2 ELSE C_ULT_VEN END WHERE C_NUMERO=:pNUMERO"),
                           {{L("pULT_VEN"), parDoc.DataFactura},
                            {L("pULT_VEN2"), parDoc.DataFactura},
                            {L("pNUMERO"), client}});
                pas(tKDOTRPasDocument::Rebuts);
                // The receipts are made from the total shown on screen, not from a new sum of the
                // lines.
                GeneraRebutsFactura(eVenda, serie, int(numero), parDoc.Acumulats.Total, {}, {}, &op.Transaccio());
            }

            // The order's link to its document.
            pas(tKDOTRPasDocument::Enllac);
            // The order stores "A" for a delivery note, while the printed reference starts with
            // "L"; code that compares the two must allow for this.
            op.Executa(L("UPDATE KDOTR SET T_AF=:pAF, T_AF_SERIE=:pAF_SERIE, T_AF_NUM=:pAF_NUM WHERE T_NUMERO=:pNUMERO"),
                       {{L("pAF"), factura ? L("F") : L("A")},
                        {L("pAF_SERIE"), serie},
                        {L("pAF_NUM"), numero},
                        {L("pNUMERO"), parDoc.Ordre}});
            if (op.FilesAfectades() != 1)
                throw ErrorPas{QStringLiteral("La orden %1 ya no existe.").arg(parDoc.Ordre)};
            // A closed order's lines move no stock: the document's lines carry it from now on.
            op.Executa(L("UPDATE KDLIN SET L_ST_STOCK=0 WHERE L_CANAL='C5' AND L_SERIE='A' AND L_NUM_DOC=:n AND "
                         "L_ST_STOCK<>0"),
                       {{L("n"), parDoc.Ordre}});
            // Up to here every write can still be undone. The result and the store's fields are
            // set afterwards, so a commit that throws leaves them without a number that was never
            // stored.
            op.Confirma();

            r.Ok = true;
            r.Serie = serie;
            r.Numero = numero;
            r.Referencia = Referencia(factura ? u'F' : u'L', serie, numero);
            fStore.SNUM_FAC = r.Referencia;
            if (factura)
                fStore.SerieFacturacio = serie;
            return r;
        } catch (const ErrorPas& e) {
            r.Error = e.Missatge;
            // Only a number taken meanwhile lets the loop go on; the message is kept in case this
            // was the last attempt.
            if (!e.NumeroPres)
                return r;
        } catch (const Exception& e) {
            // An error of the engine is not tried again.
            r.Error = e.message();
            return r;
        }
    }
    r.Error = QStringLiteral("No se ha podido numerar el documento tras %1 intentos: %2").arg(intents).arg(r.Error);
    return r;
}
