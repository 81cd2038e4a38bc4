#include "KD.Calc.Schema.ValorsInicials.h"

#include "KD.Calc.Schema.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

namespace {

// One column and the value written into it.
struct ValorCamp {
    QString Camp;
    QVariant Valor;
};
using ValorsCamps = QList<ValorCamp>;

QVariant Text(const char* text) { return QString::fromLatin1(text); }
QVariant Diners(qint64 centesimes) { return QVariant::fromValue(Money::fromUnits(centesimes * 100)); }

// Series letter of the simplified invoices (the tickets and the invoices made from them); the
// invoices of the customers number apart, in series A.
const char* const kSerieFacturesTiquets = "B";

// The starting settings of a company, in the order they are set.
ValorsCamps ValorsKDINI(int exercici)
{
    ValorsCamps v;
    const auto posa = [&v](const char* camp, const QVariant& valor) { v.append({QString::fromLatin1(camp), valor}); };
    posa("I_VERDAT", Text("16.A00I"));
    for (const char* camp : {"I_EMB_TRA", "I_SUP_IRPF", "I_TALL_COL", "I_MULTIALM", "I_PREC_ESP", "I_ART_BAR"})
        posa(camp, Text("N"));
    posa("I_LONGCODI", 13);
    posa("I_DEC_MON", 2);
    posa("I_DEC_CANT", 0);
    posa("I_DEC_PREC", 2);
    // A bar prices its menu with VAT included: the price typed on every sale level is what the
    // customer pays.
    for (const char* camp : {"I_IVA_INC", "I_IVA_INC2", "I_IVA_INC3"})
        posa(camp, Text("S"));
    posa("I_IVA_CAJA", Text("N"));
    posa("I_DTO_PV3", Text("D"));
    posa("I_CNT_NDEP", Text("N"));
    posa("I_CNT_FECH", Text("D"));
    posa("I_CNT_VEN", Text("N"));
    posa("I_IVA1", Diners(2100));
    posa("I_IVA2", Diners(1000));
    posa("I_IVA3", Diners(400));
    posa("I_RE1", Diners(520));
    posa("I_RE2", Diners(140));
    posa("I_RE3", Diners(50));
    for (int i = 0; i <= 9; ++i) {
        v.append({QStringLiteral("I_SCCOMP%1").arg(i), 60000000});
        v.append({QStringLiteral("I_SCVENT%1").arg(i), 70000000});
    }
    posa("I_SCCOMPP", 76500000);
    posa("I_SCVENPP", 66500000);
    posa("I_SCCOIVA", 47200000);
    posa("I_SCVEIVA", 47700000);
    posa("I_SCCOIRPF", 47510000);
    posa("I_SCVEIRPF", 47300000);
    posa("I_SCCOALQ", 47530000);
    posa("I_SCVEALQ", 47330000);
    posa("I_COM_CV1", Text("D"));
    posa("I_COM_CV2", Text("F"));
    posa("I_COM_CV12", QString());
    posa("I_VEN_CV1", Text("D"));
    posa("I_VEN_CV2", Text("F"));
    posa("I_VEN_CV12", QString());
    posa("I_CNT_GFAC", Text("S"));
    posa("I_CNT_GREB", Text("S"));
    posa("I_VER_CONT", 3);
    posa("I_EJERCIC", exercici);
    for (const char* camp : {"I_IMAGENES", "I_MULTILIN", "I_IDIOMAS"})
        posa(camp, Text("N"));
    posa("I_CRM_INT", 3);
    for (const char* camp : {"I_CRM_H_L", "I_CRM_H_M", "I_CRM_H_X", "I_CRM_H_J", "I_CRM_H_V"})
        posa(camp, Text("0900130015001900"));  // 9:00-13:00 and 15:00-19:00, Monday to Friday
    posa("I_CRM_GCO", Text("N"));
    posa("I_REC_FACT", Text("N"));
    posa("I_FACT_TIC", Text("G"));
    posa("I_SER_FACT", Text(kSerieFacturesTiquets));
    for (const char* camp : {"I_PRG_DTO", "I_PRG_CANT", "I_CAMB_PRE", "I_PRG_DTOG", "I_PRG_IMPC"})
        posa(camp, Text("S"));
    for (const char* camp : {"I_PRN_HORA", "I_PRN_DIVA", "I_PRN_DCAM", "I_PRN_CFIN"})
        posa(camp, Text("S"));
    posa("I_OTALL", Text("XS|S|M|L|XL|XXL"));
    return v;
}

// What the new-record rules give the agent numbered 0.
ValorsCamps ValorsAgent0()
{
    return {{QStringLiteral("V_NUMERO"), 0},
            {QStringLiteral("V_TIP_COM"), 0},
            {QStringLiteral("V_PSW_TPV"), QString()},  // the stored form of an empty password
            {QStringLiteral("V_REC_TPV"), Text("S")}};
}

// What the new-record rules give the customer numbered 0. It is the counter and table customer:
// its sales are tickets (invoicing system 9); an invoice made to it takes the invoices' series A,
// never the tickets' own, so no number is given twice.
ValorsCamps ValorsClient0()
{
    return {{QStringLiteral("C_NUMERO"), 0},
            {QStringLiteral("C_ALB_VAL"), Text("N")},
            {QStringLiteral("C_CL_IVA"), Text("D")},
            {QStringLiteral("C_TARIFA"), 1},
            {QStringLiteral("C_SER_FAC"), Text("A")},
            {QStringLiteral("C_SIS_FACT"), 9},
            {QStringLiteral("C_IMPU_ESP"), Text("S")},
            {QStringLiteral("C_DTO_GRAL"), 0},
            {QStringLiteral("C_DTO_PP"), 0},
            {QStringLiteral("C_NUM_VEN"), 0},
            {QStringLiteral("C_SUBCTA"), 43000000},
            {QStringLiteral("C_FOR_PAGO"), Text("0000000")}};
}

ValorsCamps ValorsSeccio0() { return {{QStringLiteral("S_NUMERO"), 0}}; }

// What the new-record rules give the article "0" of a company without sizes and colours and
// without the meat-sector article.
ValorsCamps ValorsArticle0()
{
    return {{QStringLiteral("A_CODIGO"), Text("0")},
            {QStringLiteral("A_OTALLCOL"), Text("0")},
            {QStringLiteral("A_TIPO_IVA"), 1},
            {QStringLiteral("A_DTO_PV2"), 0}};
}

// A value in the kind its column stores: money and numbers with decimals as Money, other numbers
// as integers, texts as text.
QVariant ValorDelTipus(const tZ72DefinicioCamp& camp, const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return valor;
    if (EsTipusDadaNumeric(camp.Tipus)) {
        if (valor.metaType() == QMetaType::fromType<Money>())
            return valor;
        if (camp.Tipus == tMoneda || camp.Decimals > 0)
            return QVariant::fromValue(Money::fromInteger(valor.toLongLong()));
        return valor.toLongLong();
    }
    if (camp.Tipus == tCaracter)
        return valor.toString();
    return valor;
}

// The value a field of a new row starts with: its dictionary default in its column's kind; the
// empty text for a plain text field without one; nothing (null) for memos, keys and fields
// without default.
QVariant ValorInicialCamp(const tZ72DefinicioCamp& camp)
{
    if (camp.Tipus == tMemorandum || camp.Constraints == tcPrimarykey || camp.Constraints == tcPrimaryKeyGenerator)
        return QVariant();
    if (camp.ValorPerDefecte.isValid() && !EsVariantNull(camp.ValorPerDefecte))
        return ValorDelTipus(camp, camp.ValorPerDefecte);
    if (camp.Tipus == tCaracter && camp.Constraints == tcNormal)
        return QString();
    return QVariant();
}

// The definition of a company table: the one in the dictionary passed in, else the product's own.
const tZ72DefTaula& DefinicioTaula(const tZ72DefTaules& taules, int posicio, const QString& nom,
                                   tZ72DefTaules& propies)
{
    if (size_t(posicio) < taules.size() && taules[size_t(posicio)].Nom == nom)
        return taules[size_t(posicio)];
    if (propies.empty())
        DefineixTaulesEmpresaVQ(propies, QString(), nullptr);
    return propies[size_t(posicio)];
}

// Sets the given columns of the first settings row; false when there is no row or a column is
// unknown to the dictionary.
bool ActualitzaConfiguracio(dal::Connection& connexio, const tZ72DefTaula& taula, const ValorsCamps& valors)
{
    QVariant id;
    {
        dal::Query q(connexio, QStringLiteral("SELECT I_ID FROM ") + taula.Nom + QStringLiteral(" ORDER BY I_ID {LIMIT(1)}"));
        if (!q.Open() || q.Eof())
            return false;
        id = q.Value(0);
        q.Close();
    }
    QStringList assignacions;
    QVariantMap parametres;
    for (const ValorCamp& v : valors) {
        const int i = taula.DefCamps.IndexOf(v.Camp);
        if (i < 0)
            return false;
        assignacions << v.Camp + QStringLiteral("=:") + v.Camp;
        parametres.insert(v.Camp, ValorDelTipus(*taula.DefCamps.Items(i), v.Valor));
    }
    parametres.insert(QStringLiteral("ID_FILA"), id);
    const QString sql = QStringLiteral("UPDATE ") + taula.Nom + QStringLiteral(" SET ") + assignacions.join(u',')
                        + QStringLiteral(" WHERE I_ID=:ID_FILA");
    return connexio.ExecSQL(sql, parametres) && connexio.RowsAffected() == 1;
}

// Appends a row: every field with its starting value, then the given values over them.
bool AfegeixRegistre(dal::Connection& connexio, const tZ72DefTaula& taula, const ValorsCamps& valors)
{
    const tZ72DefinicioCamps& camps = taula.DefCamps;
    QList<QVariant> fila;
    for (int i = 0; i < camps.Count(); ++i)
        fila << (camps.Items(i) ? ValorInicialCamp(*camps.Items(i)) : QVariant());
    for (const ValorCamp& v : valors) {
        const int i = camps.IndexOf(v.Camp);
        if (i < 0)
            return false;
        fila[i] = ValorDelTipus(*camps.Items(i), v.Valor);
    }
    QStringList columnes;
    QStringList marques;
    QVariantMap parametres;
    for (int i = 0; i < camps.Count(); ++i) {
        if (!fila.at(i).isValid())
            continue;
        const QString& nom = camps.Items(i)->NomCamp;
        columnes << nom;
        marques << u':' + nom;
        parametres.insert(nom, fila.at(i));
    }
    const QString sql = QStringLiteral("INSERT INTO ") + taula.Nom + QStringLiteral(" (") + columnes.join(u',')
                        + QStringLiteral(") VALUES (") + marques.join(u',') + u')';
    return connexio.ExecSQL(sql, parametres);
}

}  // namespace

bool InicialitzaTaulesEmpresaKD(tZ72DefTaules& parTaules, dal::Connection& parConnexio, int parExercici)
{
    if (!parConnexio.Connected())
        return false;
    tZ72DefTaules propies;
    const auto taula = [&](int posicio, const char* nom) -> const tZ72DefTaula& {
        return DefinicioTaula(parTaules, posicio, QString::fromLatin1(nom), propies);
    };
    // Agents before customers: customer 0 belongs to agent 0.
    return ActualitzaConfiguracio(parConnexio, taula(NumTaulaKDINI, "KDINI"), ValorsKDINI(parExercici))
           && AfegeixRegistre(parConnexio, taula(NumTaulaKDVEN, "KDVEN"), ValorsAgent0())
           && AfegeixRegistre(parConnexio, taula(NumTaulaKDCLI, "KDCLI"), ValorsClient0())
           && AfegeixRegistre(parConnexio, taula(NumTaulaKDSEC, "KDSEC"), ValorsSeccio0())
           && AfegeixRegistre(parConnexio, taula(NumTaulaKDART, "KDART"), ValorsArticle0());
}
