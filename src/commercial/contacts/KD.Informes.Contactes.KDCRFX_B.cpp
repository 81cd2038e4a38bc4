/*
 * Prepares the printed sheet of one task by copying it into an in-memory table, one row for each
 * line of its detail. Previ takes the addressee kind and task number from the report's options,
 * has OmpleTaula build and fill the table, and then points the report at that local connection.
 * OmpleTaula reads the task with the join of its addressee kind and relies on TallaDetall for the
 * line breaks. The connection is owned by the report's Variables, so it must outlive the printing
 * there.
 */
#include "KD.Informes.Contactes.KDCRFX_B.h"

#include "KD.Informes.Contactes.Funcions.h"
#include "KD.Informes.Vendes.Comu.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.TaulesTemporals.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

// The working table lives with the report that reads it.
class tKDCRFXVariables : public tLLVariables {
public:
    // Previ gives the report a plain pointer to the connection inside, so this object must not be
    // replaced while the report is reading.
    std::unique_ptr<LocalConnection> Local;
};

QDate DataDe(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    // A date with time loses its time part here; the hours travel in their own columns.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

}  // namespace

QStringList tKDCRFX_B::TallaDetall(const QString& parDetall)
{
    QStringList r;
    const qsizetype n = parDetall.size();
    qsizetype pos = 0;
    while (pos < n) {
        // Looks at one window of at most AmpladaLinia characters at a time. A line break inside it
        // is handled before any cut by width, and each branch moves pos forward, so the loop ends.
        const QString tros = parDetall.mid(pos, AmpladaLinia);
        const qsizetype salt = [&tros] {
            for (qsizetype k = 0; k < tros.size(); ++k)
                if (tros.at(k) == u'\r' || tros.at(k) == u'\n')
                    return k;
            return qsizetype(-1);
        }();
        if (salt >= 0) {
            // The break itself is dropped. Two breaks in a row give an empty printed line, which
            // keeps the blank lines of the text.
            r << tros.left(salt);
            pos += salt + 1;
            // A carriage return and line feed are one break.
            if (tros.at(salt) == u'\r' && pos < n && parDetall.at(pos) == u'\n')
                ++pos;
            continue;
        }
        // Cut only when the window is full and text remains; a last piece of exactly 120
        // characters stays whole. With 130 characters and the last blank at 115, the first line
        // takes 0 to 114, the blank is dropped and the second line holds the 14 characters from
        // 116.
        if (tros.size() == AmpladaLinia && pos + tros.size() < n) {
            const qsizetype blanc = tros.lastIndexOf(u' ');
            // A blank at position 0 does not count, since cutting there would print an empty line.
            if (blanc > 0) {
                r << tros.left(blanc);
                pos += blanc + 1;
                continue;
            }
        }
        r << tros;
        pos += tros.size();
    }
    if (r.isEmpty())
        r << QString();
    return r;
}

bool tKDCRFX_B::OmpleTaula(tZ72DadesDeThread* parThread, const QString& parTipus, const QString& parNumero,
                           std::unique_ptr<LocalConnection>& parLocal, QString* parError)
{
    // A table of an earlier run is made again, empty.
    if (parLocal)
        if (MemoryTable* vella = parLocal->Table(L("KDTEMP")))
            parLocal->FreeTable(vella);
    MemoryTable* taula = nullptr;
    tZ72DefTaula def;
    def.Nom = L("KDTEMP");
    def.DefCamps.Add(L("X_NUMERO"), tNumeric, tcNormal, 8, 0, d_Total);
    def.DefCamps.Add(L("X_LINEA"), tNumeric, tcNormal, 4, 0, d_Total);
    // The two dates admit null because a task may lack them; DataDe then gives an invalid date.
    def.DefCamps.Add(L("X_FECHA_I"), tData, tcAdmetNull, 8, 0, d_Total);
    def.DefCamps.Add(L("X_HORA_I"), tCaracter, tcNormal, 4, 0, d_Total);
    def.DefCamps.Add(L("X_FECHA_F"), tData, tcAdmetNull, 8, 0, d_Total);
    def.DefCamps.Add(L("X_HORA_F"), tCaracter, tcNormal, 4, 0, d_Total);
    def.DefCamps.Add(L("X_USUARIO"), tCaracter, tcNormal, 10, 0, d_Total);
    def.DefCamps.Add(L("X_TIP_DEST"), tCaracter, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("X_TAREA"), tCaracter, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("X_STATUS"), tCaracter, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("X_ASUNTO"), tCaracter, tcNormal, 40, 0, d_Total);
    // As wide as the longest line TallaDetall can return, so the two must keep sharing
    // AmpladaLinia.
    def.DefCamps.Add(L("X_DETALLE"), tCaracter, tcNormal, AmpladaLinia, 0, d_Total);
    def.DefCamps.Add(L("DESTINATARIO_NUMERO"), tNumeric, tcNormal, 5, 0, d_Total);
    def.DefCamps.Add(L("DESTINATARIO_EMPRESA"), tCaracter, tcNormal, 30, 0, d_Total);
    taula = CreaTaulaTemporal(parLocal, def, false);
    if (taula == nullptr) {
        if (parError)
            *parError = L("No se puede crear la tabla KDTEMP.");
        return false;
    }
    bool ok = false;
    // Checked after the table is made, so that a number that cannot be read still leaves the
    // report an empty KDTEMP to open.
    const qint64 numero = parNumero.trimmed().toLongLong(&ok);
    if (!ok || parThread == nullptr)
        return true;
    // A task without addressee prints the customer columns, empty for it.
    tKDDestinatariCRM d = DestinatariCRM(parTipus);
    if (!d.Valid)
        d = DestinatariCRM(L("C"));
    // The kind supplies column names and join, while the task number goes as a parameter. Kind "P"
    // reads KDCRM.X_NUM_PRO and P_EMPRESA; the aliases give every kind the same two names, so the
    // copying below needs no cases.
    dal::Query q(parThread->ConnexioEmpresa(),
                 L("SELECT X_NUMERO, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_USUARIO, X_TIP_DEST, KDCRM.") + d.CampNumero
                     + L(" AS DESTINATARIO_NUMERO, ") + d.CampEmpresa + L(" AS DESTINATARIO_EMPRESA, ")
                     + L("X_TAREA, X_STATUS, X_ASUNTO, X_DETALLE FROM KDCRM") + d.Join + L(" WHERE (X_NUMERO=:pNumero) ORDER BY X_NUMERO"));
    q.SetParam(L("pNumero"), numero);
    if (!q.Open()) {
        if (parError)
            *parError = q.LastError().message;
        return false;
    }
    for (; !q.Eof(); q.Next()) {
        // There is at least one line even for an empty detail, so a task found in KDCRM prints its
        // heading data.
        const QStringList linies = TallaDetall(TextMemoInformeCRM(q.Value(L("X_DETALLE"))));
        for (int k = 0; k < linies.size(); ++k) {
            taula->Append();
            // The task's own data is repeated on each row; X_LINEA, counted from 1, and X_DETALLE
            // are what differ.
            taula->SetValue(L("X_NUMERO"), q.Value(L("X_NUMERO")));
            taula->SetValue(L("X_LINEA"), k + 1);
            taula->SetValue(L("X_FECHA_I"), DataDe(q.Value(L("X_FECHA_I"))));
            taula->SetValue(L("X_FECHA_F"), DataDe(q.Value(L("X_FECHA_F"))));
            for (const char* c : {"X_HORA_I", "X_HORA_F", "X_USUARIO", "X_TIP_DEST", "X_TAREA", "X_STATUS", "X_ASUNTO",
                                  "DESTINATARIO_EMPRESA"})
                taula->SetValue(L(c), q.Value(L(c)).toString().trimmed());
            const QVariant desti = q.Value(L("DESTINATARIO_NUMERO"));
            // The column does not admit null, so a task without addressee stores 0.
            taula->SetValue(L("DESTINATARIO_NUMERO"), desti.isNull() ? QVariant(0) : desti);
            taula->SetValue(L("X_DETALLE"), linies.at(k));
            if (!taula->Post()) {
                if (parError)
                    *parError = taula->LastError().message;
                return false;
            }
        }
    }
    return true;
}

bool tKDCRFX_B::Previ(tLLComponent& parComponent)
{
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    if (i == nullptr)
        return true;
    // A second run reuses the holder and its connection, and OmpleTaula replaces the table in it.
    // Variables of another type are discarded.
    auto* v = dynamic_cast<tKDCRFXVariables*>(i->Variables.get());
    if (v == nullptr) {
        i->Variables = std::make_unique<tKDCRFXVariables>();
        v = static_cast<tKDCRFXVariables*>(i->Variables.get());
    }
    // Upper case is needed because DestinatariCRM tells "p" from "P".
    const QString tipus = i->Opcions.fBuscaValorOpcio(L("TipoDestinatario")).toString().trimmed().toUpper();
    if (!OmpleTaula(kdvendes::ThreadDe(*i), tipus, i->Opcions.fBuscaValorOpcio(L("NumeroContactoCRM")).toString(), v->Local))
        return false;
    // Set after the filling, since OmpleTaula may be what creates the connection.
    i->ConnexioSQL = &v->Local->Connection();
    if (i->Avaluador) {
        // For an unknown kind this variable is empty, even though the query fell back to the
        // customer columns.
        i->Avaluador->AfegeixVariable(L("DESTINATARIO_TIPO"), NomTipusDestinatariCRM(tipus, i->NumeroIdioma));
        RegistraFuncionsInformeCRM(*i);
    }
    return true;
}
