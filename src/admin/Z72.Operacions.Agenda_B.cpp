#include "Z72.Operacions.Agenda_B.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Exception.h"

namespace {

const QString kCampAgenda = QStringLiteral("I_AGENDA");

}  // namespace

bool CalMostrarAgendaEnObrirEmpresa(const QString& parAgenda)
{
    const QString t = parAgenda.trimmed();
    return !t.isEmpty() && t != QLatin1String(".");
}

tZ72Opcions OpcionsInformeAgenda(const QString& parText)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("Z72AGE01"));
    opcions.fPosaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
    QString text = parText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList linies = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    opcions.fPosaValorOpcio(QStringLiteral("NUMERO_LINEAS"), int(linies.size()));
    for (int i = 0; i < linies.size(); ++i)
        opcions.fPosaValorOpcio(QStringLiteral("LINEA ") + QString::number(i + 1), linies.at(i));
    return opcions;
}

QString AgendaDeLaCopiaINI(const tZ72DadesDeThread& parContext)
{
    const QVariant valor = parContext.ValorINI(kCampAgenda);
    if (!valor.isValid() || EsVariantNull(valor))
        return QString();
    if (valor.typeId() == QMetaType::QByteArray)
        return dal::MemoText(valor);
    // Read with the row: Latin-1 text, one character per byte. A text with wider characters was
    // never bytes and stands as it is.
    const QString text = valor.toString();
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return text;
    return dal::MemoText(QVariant(text.toLatin1()));
}

TZ72Agenda_B::TZ72Agenda_B(QObject* aOwner, tZ72DadesDeThread* parContext)
    : QObject(aOwner), fContext(parContext ? parContext : GLOB().ThreadPrincipal.get())
{
    const QString nom = fContext->NomTaulaINI();
    const int i = fContext->QuinaTaulaEs(nom);
    fTaula = std::make_unique<tZ72Taula>(fContext->ConnexioEmpresa(), i >= 0 ? &fContext->Taules.at(size_t(i)) : nullptr);
    fTaula->TableName = nom;
    fTaula->Open();
}

TZ72Agenda_B::~TZ72Agenda_B()
{
    if (fTaula)
        fTaula->Close();
}

QString TZ72Agenda_B::CarregaDades()
{
    fTaula->Refresh();
    if (fTaula->RecordCount() == 0 || fTaula->FieldIndex(kCampAgenda) < 0)
        return QString();
    return dal::MemoText(fTaula->FieldByName(kCampAgenda));
}

void TZ72Agenda_B::GravaDades(const QString& parText)
{
    fTaula->Refresh();
    if (fTaula->RecordCount() == 0)
        throw Exception(QStringLiteral("No existe la fila de datos de la empresa (%1).").arg(fTaula->TableName));
    fTaula->First();
    fTaula->Edit();
    try {
        // Bound as text: the data layer encodes the memo as the engine keeps it, and refuses
        // (the post fails) a character the Firebird connection's code page cannot hold.
        fTaula->SetFieldByName(kCampAgenda, parText);
        fTaula->Post();
    } catch (...) {
        fTaula->Cancel();
        throw;
    }
    fContext->RefrescaValorsTaulaINI();
}
