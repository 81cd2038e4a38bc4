#pragma once
// The user's own pictures of the floor plan: ornaments (numbers 160-199) and floors and zone
// backgrounds (260-299), kept in the company's attachments table KDANX under the table names
// "TPT_O" and "TPT_P" and a three-digit slot code, the file's bytes as a zlib stream.
//
// The writing and reading of the rows stay in this one unit, so that they can later go through a
// general attachment store without touching the windows.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace dal {
class Connection;
}

// The attachment table names and the number ranges of the user's pictures.
inline constexpr int PrimeraImatgeUsuariOrnament = 160;
inline constexpr int PrimeraImatgeUsuariTerra = 260;
inline constexpr int SlotsImatgesUsuari = 40;
// No stored picture may inflate beyond this (a larger stream is refused, never decoded).
inline constexpr qsizetype MidaMaximaImatgeUsuari = 8 * 1024 * 1024;
// A picture wider or higher than this is kept, with a notice.
inline constexpr int CostatRecomanatImatgeUsuari = 320;

// "TPT_O" for an ornament number, "TPT_P" for a floor number; empty for any other number.
QString TaulaImatgeUsuari(int parNumero);
// The slot (0-39) of a user picture number; -1 when it is none.
int SlotImatgeUsuari(int parNumero);
// The three-digit code of a slot ("007").
QString CodiSlotImatgeUsuari(int parSlot);

// zlib streams (RFC 1950), as the attachments hold them.
QByteArray ComprimeixZlib(const QByteArray& parDades);
// The inflated bytes; nothing (with the reason) when the stream is damaged, does not end, carries
// bytes after its end or would inflate beyond parMaxim.
std::optional<QByteArray> DescomprimeixZlib(const QByteArray& parStream, qsizetype parMaxim, QString* parError = nullptr);

// Writes a picture into a slot: the old row of that slot is deleted and the new one inserted in
// one transaction, every value bound. parExtensio is the file's extension (without the dot).
// False (and the reason) when any step fails; nothing changes then.
bool GravaImatgeUsuari(dal::Connection& parConnexio, const QString& parTaula, int parSlot, const QByteArray& parBytes,
                       const QString& parExtensio, QString* parError = nullptr);

// What a slot holds: nothing stored (Existeix false), or the inflated file (Bytes); Error tells a
// row that could not be read or inflated.
struct tVQImatgeUsuariLlegida {
    bool Existeix = false;
    QByteArray Bytes;
    QString Error;
};
tVQImatgeUsuariLlegida LlegeixImatgeUsuari(dal::Connection& parConnexio, const QString& parTaula, int parSlot);

// The picture of a user number, decoded with the size limit; null when the slot is empty or does
// not hold a picture that can be read.
QImage ImatgeUsuari(dal::Connection& parConnexio, int parNumero, QString* parError = nullptr);
// Decodes picture bytes with the size limit (a picture of more than 40 megapixels is refused).
QImage DescodificaImatgeUsuari(const QByteArray& parBytes, QString* parError = nullptr);

// Deletes a slot's row; false (and the reason) on a database error.
bool EsborraImatgeUsuari(dal::Connection& parConnexio, const QString& parTaula, int parSlot, QString* parError = nullptr);

// The slots in use for a table: the highest stored code + 1, or 0 without pictures. Codes that are
// not numbers are left out. Raises on a database error.
int NombreSlotsImatgesUsuari(dal::Connection& parConnexio, const QString& parTaula);
