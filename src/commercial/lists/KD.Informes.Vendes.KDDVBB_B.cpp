/*
 * Prepares the gross margin report and computes the purchase and sale amounts of its supplier
 * format. Previ settles the format first, because it decides which options, variables and
 * functions are written, then checks the dates and fills the report's options with ready-made
 * pieces of SQL. For KDDVBB12 it also installs a TKDDVBBVariables object, the state shared by the
 * two IMPORTE_NETO functions: whichever runs first on a line has CalculaSiCal work out both
 * amounts, and the other reads them back.
 */
#include "KD.Informes.Vendes.KDDVBB_B.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.FuncionsInforme.h"
#include "KD.Informes.Vendes.Comu.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Text.h"

using namespace kdvendes;

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }
const QString kCRLF = QStringLiteral("\r\n");

int Index(const QString& valor, const char* valors)
{
    // Gives the position of an answer in a $-separated list of codes, or takes the answer as that
    // position when it is a number. With "F$C$V$D$A$P", "a" gives 4 and "3" gives 3; an empty,
    // unknown or out-of-range answer such as "9" gives 0, the first choice.
    const QStringList v = L(valors).split(u'$');
    const int i = int(v.indexOf(valor.trimmed().toUpper()));
    if (i >= 0)
        return i;
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    return ok && n >= 0 && n < v.size() ? n : 0;
}

QString Pad(const QVariant& v) { return v.toString().trimmed().rightJustified(6, u' ').right(6); }

double ImportFuncio(void* const* v, int h, bool entrades)
{
    // Body of both supplier-format functions. It yields 0 when there is no report document, no
    // evaluator, no open row or no variables object of the type that Previ installs.
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || i->Document() == nullptr || !i->Avaluador)
        return 0;
    auto* vars = dynamic_cast<TKDDVBBVariables*>(i->Variables.get());
    tKDFilaAvaluador f(i->Avaluador.get());
    if (vars == nullptr || !f.Oberta())
        return 0;
    // Both amounts are brought up to date for the current row whichever one was asked for, so the
    // order in which a format calls the two functions does not matter.
    tKDDVBB_B::CalculaSiCal(*vars, f, ThreadDe(*i));
    return (entrades ? vars->Entrades : vars->Sortides).toDouble();
}
double FnIMPORTE_NETO_E(void* const* v, int h) { return ImportFuncio(v, h, true); }
double FnIMPORTE_NETO_S(void* const* v, int h) { return ImportFuncio(v, h, false); }

}  // namespace

QString tKDDVBB_B::FormulaNomFormat()
{
    // The first condition that holds decides, so the specific ones stand before the general ones:
    // "(Detalle.ItemIndex=0)" alone is reached when the invoice type is not 1. NomFormat must give
    // the same names.
    return L("(Detalle.ItemIndex=0) and (Tipo_Factura_Vendedor_Departamento_Articulo.ItemIndex=1)$KDDVBB01#(Detalle.ItemIndex=0)$"
             "KDDVBB02#(Detalle.ItemIndex=1) and (Tipo_Cliente.ItemIndex=0)$KDDVBB03#(Detalle.ItemIndex=1) and "
             "(Orden_Cliente_Rappel.ItemIndex=0)$KDDVBB08#(Detalle.ItemIndex=1)$KDDVBB09#(Detalle.ItemIndex=2) and "
             "(Tipo_Factura_Vendedor_Departamento_Articulo.ItemIndex=1)$KDDVBB04#(Detalle.ItemIndex=2)$KDDVBB05#(Detalle.ItemIndex=3)"
             " and (Agrupado.Checked)$KDDVBB17#(Detalle.ItemIndex=3)$KDDVBB07#(Detalle.ItemIndex=4)$KDDVBB06#KDDVBB12");
}

QString tKDDVBB_B::NomFormat(int detall, int tipusFactura, int tipusClient, int ordreRappel, bool agrupat)
{
    // The other arguments matter only for some details: detail 1 looks at the rappel order just
    // when the customer type is not 0, and detail 5 or any unknown value ends in KDDVBB12.
    switch (detall) {
    case 0: return tipusFactura == 1 ? L("KDDVBB01") : L("KDDVBB02");
    case 1: return tipusClient == 0 ? L("KDDVBB03") : ordreRappel == 0 ? L("KDDVBB08") : L("KDDVBB09");
    case 2: return tipusFactura == 1 ? L("KDDVBB04") : L("KDDVBB05");
    case 3: return agrupat ? L("KDDVBB17") : L("KDDVBB07");
    case 4: return L("KDDVBB06");
    default: return L("KDDVBB12");
    }
}

QString tKDDVBB_B::NomFormat(const tZ72Opcions& o)
{
    // When the invoice type option does not exist at all, 1 ("G") is used, whereas an existing but
    // empty answer goes through Index and becomes 0 ("L").
    return NomFormat(Index(Opcio(o, "Detalle"), "F$C$V$D$A$P"),
                     o.ExisteixOpcio(L("Tipo_Factura_Vendedor_Departamento_Articulo"))
                         ? Index(Opcio(o, "Tipo_Factura_Vendedor_Departamento_Articulo"), "L$G")
                         : 1,
                     Index(Opcio(o, "Tipo_Cliente"), "B$R"), Index(Opcio(o, "Orden_Cliente_Rappel"), "C$R"), Marcat(o, "Agrupado"));
}

QString tKDDVBB_B::SerieDeDetall(const QString& d)
{
    // Accepts the stored letter as well as the list position, so "V" and "2" both propose series
    // "A".
    const QString v = d.trimmed().toUpper();
    return v == u"F" || v == u"C" || v == u"V" || v == u"0" || v == u"1" || v == u"2" ? L("A") : QString();
}

QDate tKDDVBB_B::DataFinalSerie(const QString& serie, tZ72DadesDeThread* th)
{
    // Without a series or an open company connection there is nothing to look up, and the working
    // date stands in.
    if (serie.trimmed().isEmpty() || th == nullptr || !th->ConnexioEmpresa().Connected())
        return DataTreball();
    dal::Query q(th->ConnexioEmpresa(), L("SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL=:par0) AND (F_SERIE=:par1)"));
    q.SetParam(L("par0"), L("C"));
    q.SetParam(L("par1"), serie.trimmed());
    QDate d;
    if (q.Open() && !q.Eof()) {
        // MAX without matching invoices still returns one row, holding null; that becomes an
        // invalid date and leads to the fallback at the end. The column may arrive as a date with
        // time, of which the date part is kept.
        const QVariant v = q.Value(0);
        d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    }
    q.Close();
    return d.isValid() ? d : DataTreball();
}

QString tKDDVBB_B::Exclusio(tZ72DadesDeThread* th)
{
    // The exclusion applies only if a department is configured and SuplidsAmbIrpf holds; otherwise
    // the result is empty and can be joined to a statement as it is.
    const QString dep = th != nullptr ? ValorOpcio(th, L("I_DEP_SUP")).trimmed() : QString();
    if (th == nullptr || !SuplidsAmbIrpf(th) || dep.isEmpty())
        return {};
    // Ends in AND because SQLArticles puts the date condition straight after it. A section holds
    // its department in the hundreds, so section 305 belongs to department 3.
    return L("(NOT (({CONVERT((L_SECCION/100),INTEGER)}=") + QString::number(TextAEnter(dep)) + L(") AND (L_TIPO_IVA=3))) AND ") + kCRLF;
}

QString tKDDVBB_B::SQLArticles(bool perBenefici, const QString& E, const QString& D)
{
    // The list ends in a comma, as both statements go on with further columns.
    const QString columnes = L("F_NUM_VEN,F_CANAL,F_SERIE,F_FECH_FAC,F_NUM_FAC,F_NUM_CLI,F_NOM_CLPR, L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,"
                               "L_CODIGO,L_DESCRIP,L_CANTIDAD, L_P_UNIT,L_DTO,L_DTO_GEN,L_TIPO_IVA,L_IMP_BEN,L_SECCION, ");
    // Ends without a blank or comma, since the profit variant adds a further table, the subquery,
    // after it.
    const QString taules = L("FROM KDLIN ") + kCRLF + L("JOIN KDFAC ON (F_SERIE=L_SERIE) AND (F_NUM_FAC=L_NUM_DOC) ") + kCRLF
                           + L("JOIN KDART ON (L_CODIGO=A_CODIGO) ") + kCRLF + L("JOIN KDCLI ON (C_NUMERO=F_NUM_CLI)");
    if (!perBenefici)
        return L("SELECT ") + kCRLF + columnes + L("C_NUMERO,C_EMPRESA,C_TARIFA, A_CODIGO,A_DESCRIP ") + kCRLF + taules + L(" ") + kCRLF
               + L("WHERE ") + kCRLF + L("(L_CANAL='C3') AND (F_CANAL='C') AND ") + kCRLF + L("(L_CODIGO<>'0') AND (L_CODIGO<>'') AND ")
               + kCRLF + E + D + kCRLF + L("ORDER BY L_CODIGO");
    // The subquery totals the profit of each article, and joining it on the code repeats that
    // total on every line of the article. Sorting by total and then by code keeps the lines of one
    // article together even when two articles have equal profit. The date condition stands in both
    // places: inside it limits the total, outside it limits the lines.
    return L("SELECT ") + kCRLF + columnes + L("LINEAS.BENEFICIO_ART AS BENEFICIO, C_NUMERO,C_EMPRESA,C_TARIFA, A_CODIGO,A_DESCRIP ") + kCRLF
           + taules + L(", ") + kCRLF
           + L("(SELECT L_CODIGO AS CODIGO,COUNT(L_CODIGO) AS LINEAS_ART,SUM(L_IMP_BEN) AS BENEFICIO_ART ") + kCRLF
           + L("FROM KDLIN JOIN KDFAC ON (F_SERIE=L_SERIE) AND (F_NUM_FAC=L_NUM_DOC) ") + kCRLF + L("WHERE ") + kCRLF
           + L("(L_CANAL='C3') AND (F_CANAL='C') AND (L_CODIGO<>'0') AND (L_CODIGO<>'') AND ") + E + D + kCRLF + L("GROUP BY L_CODIGO ")
           + kCRLF + L(") AS LINEAS ") + kCRLF + L("WHERE ") + kCRLF + L("(LINEAS.CODIGO=L_CODIGO) AND ") + kCRLF
           + L("(L_CANAL='C3') AND (F_CANAL='C') AND ") + kCRLF + L("(L_CODIGO<>'0') AND (L_CODIGO<>'') AND ") + kCRLF + D + kCRLF
           + L("ORDER BY BENEFICIO DESC,L_CODIGO");
}

// Works from three remembered values: the line last calculated, the article last seen and the line
// that carried that article's initial stock. Document numbers and line numbers are padded into the
// key, so it is never empty and cannot equal a key that Previ has cleared.
void tKDDVBB_B::CalculaSiCal(TKDDVBBVariables& v, const tKDFila& f, tZ72DadesDeThread* th)
{
    const QString canal = f.Valor(L("L_CANAL")).toString().trimmed();
    const QString clau = canal + f.Valor(L("L_SERIE")).toString().trimmed() + Pad(f.Valor(L("L_NUM_DOC"))) + Pad(f.Valor(L("L_LINEA")));
    // The second function asking about the same line stops here and finds the amounts already
    // stored.
    if (clau == v.Clau)
        return;
    v.Clau = clau;
    // Starts at zero, so only the line picked out below brings the initial stock into the amounts.
    Money inicial;
    const QString article = f.Valor(L("A_CODIGO")).toString().trimmed();
    if (article != v.Article || clau == v.ClauArticle) {
        // Opening quantity times average cost, for example 10 units at 2.50 make 25.00.
        inicial = MultiplicaMoneda(VariantAMoneda(f.Valor(L("A_EX_INICI"))), VariantAMoneda(f.Valor(L("A_P_C_PROM"))));
        v.Article = article;
        v.ClauArticle = clau;
    }
    // A P3 line is an entry, valued with price column 2, and the initial stock is added on top.
    if (canal == u"P3") {
        v.Entrades = DonaImportLiniaNet(f, false, th, 2) + inicial;
        v.Sortides = Money();
    } else if (canal == u"C3") {
        // A C3 line is an output, valued with the price column of the customer's tariff. Its entry
        // side holds just the initial stock, so an article whose first line is a sale does not
        // lose it.
        v.Entrades = inicial;
        v.Sortides = DonaImportLiniaNet(f, false, th, DonaColumnaPreuCamp(f.Valor(L("C_TARIFA"))));
    }
}

// Writes nothing until the dates have been accepted, so a false result leaves options and
// variables as they were. From there on the format name drives each block; blocks that register
// functions or variables are skipped when the report has no evaluator, while the options are
// written regardless.
bool tKDDVBB_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    tZ72Opcions& o = i->Opcions;
    tZ72DadesDeThread* th = ThreadDe(*i);
    const bool client = Opcio(o, "CridatDesdeMantenimentCLI").toUpper() == u"S" || Opcio(o, "{PreviewDirecto}").toUpper() == u"S";
    // Coming from the customer window fixes the format. Otherwise a format named in the answers
    // wins, cut at the first brace, so "KDDVBB02{x}" counts as "KDDVBB02"; with no such answer the
    // format is derived from the others.
    const QString format = client ? L("KDDVBB11") : TeResposta(o, "NombreDocumento") ? Opcio(o, "NombreDocumento").section(u'{', 0, 0)
                                                                                      : NomFormat(o);
    const int any = Exercici(th);
    // The default range is the whole fiscal year, 1 January to 31 December. These values have to
    // be read before the same two options are overwritten further down with their printed form.
    const QDate inici = Data(o, "Fecha_Inicial", QDate(any, 1, 1)), fi = Data(o, "Fecha_Final", QDate(any, 12, 31));
    if (!inici.isValid() || !fi.isValid() || inici > fi)
        return false;
    const QString D = L("(F_FECH_FAC>=") + DataSQL(true, inici) + L(") AND (F_FECH_FAC<=") + DataSQL(true, fi) + L(") ");
    // 1. The "all" switches, and the selection the formats' statements take in.
    const QString serie = Opcio(o, "Serie");
    if (format != u"KDDVBB06") {
        o.fPosaValorOpcio(L("Todas_las_Series"), serie.isEmpty() ? L("S") : L("N"));
        o.fPosaValorOpcio(L("Todos_los_Clientes"), TeResposta(o, "Numero_Cliente") ? L("N") : L("S"));
        o.fPosaValorOpcio(L("Todos_los_Vendedores"), TeResposta(o, "Numero_Vendedor") ? L("N") : L("S"));
    }
    // Each piece ends in AND, so further conditions can be appended or left out freely, and the
    // closing (1=1) completes the last one. With no answers the selection is the two date limits
    // followed by AND (1=1).
    QString sel = D + L("AND ");
    // When the report comes from the customer window, series and agent answers do not narrow the
    // selection; the customer number still does, taken without its sign.
    if (!client && !serie.isEmpty())
        sel += CondicioSerie("F_SERIE", serie) + L(" AND ");
    if (TeResposta(o, "Numero_Cliente"))
        sel += L("(F_NUM_CLI=") + QString::number(qAbs(Enter(o, "Numero_Cliente"))) + L(") AND ");
    if (!client && TeResposta(o, "Numero_Vendedor"))
        sel += L("(F_NUM_VEN=") + QString::number(Enter(o, "Numero_Vendedor")) + L(") AND ");
    o.fPosaValorOpcio(L("Expresion_Seleccion"), sel + L("(1=1)"));
    o.fPosaValorOpcio(L("Serie"), serie);
    o.fPosaValorOpcio(L("Fecha_Inicial"), inici.toString(QStringLiteral("dd/MM/yy")));
    o.fPosaValorOpcio(L("Fecha_Final"), fi.toString(QStringLiteral("dd/MM/yy")));
    o.fPosaValorOpcio(L("DescripcionDocumento"), Opcio(o, "DescripcionDocumento"));
    const auto literal = [&](const char* nom) {
        // The amount is converted to Money first and written out again from that, so the typed
        // text itself never enters the statement. Without thread data it is written with a decimal
        // point.
        const Money m = TextAMoneda(Opcio(o, nom));
        return th != nullptr ? th->DonaValorConstantCamp(QVariant::fromValue(m)) : MonedaATextAmbPunt(m);
    };
    // 2. By article: the whole statement.
    if (format == u"KDDVBB06")
        o.fPosaValorOpcio(L("SQL"), SQLArticles(Opcio(o, "Orden_Articulo").toUpper() != u"C" && Opcio(o, "Orden_Articulo") != u"0"
                                                    && TeResposta(o, "Orden_Articulo"),
                                                Exclusio(th), D + (serie.isEmpty() ? QString() : L("AND ") + CondicioSerie("F_SERIE", serie) + u' ')));
    tLLAvaluador* av = i->Avaluador.get();
    // 3. By supplier: its variables object and the supplier range.
    if (format == u"KDDVBB12") {
        // An existing object of the right type is reused, which makes the cast below valid in both
        // cases.
        if (!dynamic_cast<TKDDVBBVariables*>(i->Variables.get()))
            i->Variables = std::make_unique<TKDDVBBVariables>();
        auto* v = static_cast<TKDDVBBVariables*>(i->Variables.get());
        // A reused object may still hold the article and keys of an earlier run. If they stayed,
        // the first line could pass for one already seen and miss its initial stock or keep old
        // amounts.
        v->Article.clear();
        v->Clau.clear();
        v->ClauArticle.clear();
        v->Entrades = v->Sortides = Money();
        if (av) {
            RegistraFuncio(*i, Funcio("IMPORTE_NETO_E", FnIMPORTE_NETO_E));
            RegistraFuncio(*i, Funcio("IMPORTE_NETO_S", FnIMPORTE_NETO_S));
        }
        const qint64 primer = Enter(o, "Primer_Proveedor");
        // An unanswered upper limit becomes 99999, which leaves the range open in practice up to
        // that number.
        const qint64 ultim = TeResposta(o, "Ultimo_Proveedor") ? Enter(o, "Ultimo_Proveedor") : 99999;
        o.fPosaValorOpcio(L("Nulos"), primer == 0 ? L("S") : L("N"));
        // A null supplier fails both comparisons, so articles without supplier have to be let in
        // explicitly. Range 0 to 500 gives (((A_PROVEED>=0) AND (A_PROVEED<=500)) OR (A_PROVEED IS
        // NULL)); range 1 to 500 leaves out the null part.
        o.fPosaValorOpcio(L("Expresion_Proveedores"), L("(((A_PROVEED>=") + QString::number(primer) + L(") AND (A_PROVEED<=")
                                                          + QString::number(ultim) + L("))")
                                                          + (primer == 0 ? L(" OR (A_PROVEED IS NULL))") : L(")")));
    }
    // 4. By format.
    if (av && (format == u"KDDVBB01" || format == u"KDDVBB11" || format == u"KDDVBB04"))
        RegistraFuncio(*i, &RegistraFuncioOTROS_IMPORTES_FACTURAS);
    if (av && (format == u"KDDVBB02" || format == u"KDDVBB05" || format == u"KDDVBB06" || format == u"KDDVBB07" || format == u"KDDVBB17"))
        RegistraFuncio(*i, &RegistraFuncioIMPORTE_NETO);
    if (format == u"KDDVBB06" && av) {
        // Two variables are used because a minimum of 0 that was typed differs from no minimum at
        // all: the first variable tells them apart, the second carries the amount.
        const bool sense = !TeResposta(o, "Beneficio_Minimo");
        av->AfegeixVariable(L("SIN_BENEFICIO_MINIMO"), sense);
        if (sense)
            av->AfegeixVariable(L("BENEFICIO_MINIMO"), qint32(0));
        else
            av->AfegeixVariable(L("BENEFICIO_MINIMO"), TextAMoneda(Opcio(o, "Beneficio_Minimo")).toDouble());
    }
    if (format == u"KDDVBB03") {
        // The minimum is a total per customer, so it must be a HAVING on the sum and not a
        // condition on single invoices. An unanswered minimum removes the clause, whereas a typed
        // 0 would still drop customers with a negative total.
        o.fPosaValorOpcio(L("Expresion_Beneficio_Minimo"), TeResposta(o, "Beneficio_Minimo")
                                                               ? L("HAVING (SUM(F_IMP_BEN)>=") + literal("Beneficio_Minimo") + L(") ")
                                                               : QString());
        o.fPosaValorOpcio(L("Expresion_Orden"), Opcio(o, "Orden_Cliente_Beneficio").toUpper() == u"B" ? L("BENEFICIO_CLIENTE DESC")
                                                                                                        : L("C_NUMERO"));
    }
    if (format == u"KDDVBB08" || format == u"KDDVBB09") {
        // Same scheme as the minimum profit above, but measured on the sum of the three taxable
        // bases.
        o.fPosaValorOpcio(L("Expresion_Venta_Minima"), TeResposta(o, "Venta_Minima")
                                                           ? L("HAVING (SUM(F_B_IMPO1+F_B_IMPO2+F_B_IMPO3)>=") + literal("Venta_Minima") + L(") ")
                                                           : QString());
        o.fPosaValorOpcio(L("Expresion_Orden"), Opcio(o, "Orden_Cliente_Rappel").toUpper() == u"R" ? L("BASES_CLIENTE DESC")
                                                                                                     : L("C_NUMERO"));
    }
    // 5. and 6.
    if (av) {
        // These switches are true when the matching answer is missing, and are registered only for
        // the formats listed here.
        if (format == u"KDDVBB01" || format == u"KDDVBB11" || format == u"KDDVBB02")
            av->AfegeixVariable(L("TODOS_LOS_CLIENTES"), !TeResposta(o, "Numero_Cliente"));
        if (format == u"KDDVBB17")
            av->AfegeixVariable(L("TODOS_LOS_VENDEDORES"), !TeResposta(o, "Numero_Vendedor"));
        av->AfegeixVariable(L("DR"), qint32(Marcat(o, "Solo_Totales") ? 1 : 0));
    }
    return true;
}
