#include "KD.Operacions.Vendes.CampsExtra.h"

#include "Z72.CampsExtra.h"
#include "Z72.Core.CampsUsuari.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"

#include <QSet>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const tZ72cExtraControls* ModelLinies(tZ72DadesDeThread& parContext)
{
    const int n = parContext.QuinaTaulaEs(L("KDLIN"));
    if (n < 0 || n >= int(parContext.Taules.size()))
        return nullptr;
    return parContext.Taules[size_t(n)].cExtraControls.get();
}

tZ72Engine MotorDe(dal::Connection& parConnexio)
{
    return parConnexio.engine() == dal::Engine::MySQL ? te_MySql : te_FireBird;
}

void Falla(QString* parError, const QString& parText)
{
    if (parError)
        *parError = parText;
}

// A value the lines keep as it is when the row leaves it blank.
bool EnBlanc(const QVariant& parValor)
{
    if (!parValor.isValid() || parValor.isNull())
        return true;
    return parValor.userType() == QMetaType::QString && parValor.toString().trimmed().isEmpty();
}

}  // namespace

tKDCampsExtraLinies::tKDCampsExtraLinies() = default;
tKDCampsExtraLinies::~tKDCampsExtraLinies() = default;

bool HiHaCampsExtraLinies(tZ72DadesDeThread& parContext)
{
    const tZ72cExtraControls* model = ModelLinies(parContext);
    return model && !model->EstructuraBD.empty();
}

bool CarregaCampsExtraLinies(tZ72DadesDeThread& parContext, const tKDDocumentCampsExtra& parDocument,
                             tKDCampsExtraLinies& parValors, QString* parError)
{
    const tZ72cExtraControls* model = ModelLinies(parContext);
    if (!model || model->EstructuraBD.empty()) {
        Falla(parError, L("Las líneas no tienen campos extra."));
        return false;
    }
    dal::Connection& c = parContext.ConnexioEmpresa();
    const tZ72Engine motor = MotorDe(c);
    tZ72DefTaula def;
    def.Nom = L("EXTRAS");
    def.DefCamps.Add(L("L_NUM_ALB"), tNumeric, tcNormal, 8, 0, d_No);
    QStringList columnes;
    parValors.Camps.clear();
    for (const tZ72cExtraEstructuraCamp& e : model->EstructuraBD) {
        const QString nom = CitaIdentificador(motor, e.NomCamp);
        if (nom.isEmpty())
            continue;  // never reaches SQL
        tZ72TipusDada tipus = tZ72cExtraControls::TipusAtZ72TipusDada(e.Tipus);
        if (tipus == tNumeric && e.Decimals > 0)
            tipus = tMoneda;
        def.DefCamps.Add(e.NomCamp.toUpper(), tipus, tcNormal, quint16(qMax(1, e.Longitud)), quint8(qMax(0, e.Decimals)), d_No);
        parValors.Camps << e.NomCamp.toUpper();
        columnes << nom;
    }
    parValors.Connexio.reset();
    parValors.Taula = CreaTaulaTemporal(parValors.Connexio, def, false);
    if (!parValors.Taula) {
        Falla(parError, L("No se puede crear la tabla de valores."));
        return false;
    }
    dal::Query q(c, L("SELECT L_NUM_ALB,%1 FROM KDLIN WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND "
                      "(L_NUM_DOC=:numdoc) ORDER BY L_LINEA")
                        .arg(columnes.join(u',')));
    q.SetParam(L("canal"), parDocument.Canal);
    q.SetParam(L("serie"), parDocument.Serie);
    q.SetParam(L("numdoc"), parDocument.NumDoc);
    if (!q.Open()) {
        Falla(parError, q.LastError().message);
        return false;
    }
    QSet<qint64> vistos;
    bool ok = true;
    for (; !q.Eof() && ok; q.Next()) {
        const qint64 albara = parDocument.Factura && !q.Value(0).isNull() ? q.Value(0).toLongLong() : 0;
        if (vistos.contains(albara))
            continue;
        vistos.insert(albara);
        MemoryTable& t = *parValors.Taula;
        ok = t.Append() && t.SetValue(L("L_NUM_ALB"), albara);
        for (int i = 0; ok && i < parValors.Camps.size(); ++i)
            if (!q.Value(i + 1).isNull())
                ok = t.SetValue(parValors.Camps.at(i), q.Value(i + 1));
        ok = ok && t.Post();
        if (!parDocument.Factura)
            break;  // one row for the whole document
    }
    q.Close();
    c.Commit();
    if (!ok) {
        Falla(parError, parValors.Taula->LastError().message);
        return false;
    }
    // A document without lines still gets its row, so the dialog has something to edit.
    if (parValors.Taula->IsEmpty() && !(parValors.Taula->Append() && parValors.Taula->SetValue(L("L_NUM_ALB"), 0)
                                        && parValors.Taula->Post())) {
        Falla(parError, parValors.Taula->LastError().message);
        return false;
    }
    return true;
}

bool GravaCampsExtraLinies(tZ72DadesDeThread& parContext, const tKDDocumentCampsExtra& parDocument,
                           const tKDCampsExtraLinies& parValors, QString* parError)
{
    MemoryTable* t = parValors.Taula;
    if (!t)
        return true;
    dal::Connection& c = parContext.ConnexioEmpresa();
    const tZ72Engine motor = MotorDe(c);
    dal::Transaction tr(c);
    if (!tr.Start()) {
        Falla(parError, tr.LastError().message);
        return false;
    }
    for (bool hiHa = t->First(); hiHa && !t->Eof(); t->Next()) {
        QStringList assignacions;
        QVariantMap parametres{{L("canal"), parDocument.Canal}, {L("serie"), parDocument.Serie},
                               {L("numdoc"), parDocument.NumDoc}};
        for (int i = 0; i < parValors.Camps.size(); ++i) {
            const QString& camp = parValors.Camps.at(i);
            const int k = t->FieldIndex(camp);
            const QVariant v = k < 0 ? QVariant() : t->Value(camp);
            const bool text = k >= 0 && (t->Field(k).type == dal::FieldType::VarChar || t->Field(k).type == dal::FieldType::Char);
            if (k < 0 || (EnBlanc(v) && !text))
                continue;
            const QString p = L("campo%1").arg(i + 1);
            assignacions << CitaIdentificador(motor, camp) + L("=:") + p;
            parametres.insert(p, text && v.isNull() ? QVariant(QString()) : v);
        }
        if (assignacions.isEmpty())
            continue;  // nothing to write for these lines
        QString sql = L("UPDATE KDLIN\nSET ") + assignacions.join(u',')
                      + L("\nWHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND (L_NUM_DOC=:numdoc)");
        if (parDocument.Factura) {
            const qint64 albara = t->Value(0).isNull() ? 0 : t->Value(0).toLongLong();
            if (albara == 0) {
                sql += L(" AND ((L_NUM_ALB IS NULL) OR (L_NUM_ALB=0))");
            } else {
                sql += L(" AND (L_NUM_ALB=:campo0)");
                parametres.insert(L("campo0"), albara);
            }
        }
        dal::Query q(c, sql, &tr);
        for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Exec()) {
            Falla(parError, q.LastError().message);
            tr.Rollback();
            return false;
        }
    }
    if (!tr.Commit()) {
        Falla(parError, tr.LastError().message);
        tr.Rollback();
        return false;
    }
    return true;
}
