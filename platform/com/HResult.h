// Status codes returned across every interface of the component layer. Negative values are
// failures; the values are the platform's well-known ones so that numbers shown to people and
// scripts (for instance in error messages) read as expected.
#pragma once

#include <cstdint>

namespace plat {

using HRESULT = int32_t;

constexpr HRESULT makeFailure(uint32_t value) { return static_cast<HRESULT>(value); }
constexpr bool succeeded(HRESULT result) { return result >= 0; }
constexpr bool failed(HRESULT result) { return result < 0; }

// Passes a failure up: evaluates `expression` (an HRESULT) once and returns it from the
// enclosing function when it is a failure.
#define PLAT_RETURN_IF_FAILED(expression)                                            \
    do {                                                                             \
        if (const ::plat::HRESULT failure_ = (expression); ::plat::failed(failure_)) \
            return failure_;                                                         \
    } while (false)

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

constexpr HRESULT E_NOTIMPL = makeFailure(0x80004001);
constexpr HRESULT E_NOINTERFACE = makeFailure(0x80004002);
constexpr HRESULT E_POINTER = makeFailure(0x80004003);
constexpr HRESULT E_ABORT = makeFailure(0x80004004);
constexpr HRESULT E_FAIL = makeFailure(0x80004005);
constexpr HRESULT E_UNEXPECTED = makeFailure(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = makeFailure(0x80070005);
constexpr HRESULT E_HANDLE = makeFailure(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = makeFailure(0x8007000E);
constexpr HRESULT E_INVALIDARG = makeFailure(0x80070057);

constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = makeFailure(0x80040003);
constexpr HRESULT OLE_E_NOCONNECTION = makeFailure(0x80040004);
constexpr HRESULT OLE_E_BLANK = makeFailure(0x80040007);
constexpr HRESULT CLASS_E_NOAGGREGATION = makeFailure(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = makeFailure(0x80040111);
constexpr HRESULT REGDB_E_READREGDB = makeFailure(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = makeFailure(0x80040151);
constexpr HRESULT REGDB_E_CLASSNOTREG = makeFailure(0x80040154);
constexpr HRESULT SELFREG_E_TYPELIB = makeFailure(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = makeFailure(0x80040201);
constexpr HRESULT CONNECT_E_NOCONNECTION = makeFailure(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = makeFailure(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = makeFailure(0x80040202);
constexpr HRESULT CO_E_CLASSSTRING = makeFailure(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = makeFailure(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = makeFailure(0x800401F9);

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = makeFailure(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = makeFailure(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = makeFailure(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = makeFailure(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = makeFailure(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = makeFailure(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = makeFailure(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = makeFailure(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = makeFailure(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = makeFailure(0x8002000B);
constexpr HRESULT DISP_E_UNKNOWNLCID = makeFailure(0x8002000C);
constexpr HRESULT DISP_E_ARRAYISLOCKED = makeFailure(0x8002000D);
constexpr HRESULT DISP_E_BADPARAMCOUNT = makeFailure(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = makeFailure(0x8002000F);
constexpr HRESULT DISP_E_BADCALLEE = makeFailure(0x80020010);
constexpr HRESULT DISP_E_NOTACOLLECTION = makeFailure(0x80020011);
constexpr HRESULT DISP_E_DIVBYZERO = makeFailure(0x80020012);

constexpr HRESULT TYPE_E_LIBNOTREGISTERED = makeFailure(0x8002801D);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = makeFailure(0x8002802B);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = makeFailure(0x80029C4A);

constexpr HRESULT STG_E_INVALIDFUNCTION = makeFailure(0x80030001);
constexpr HRESULT STG_E_FILENOTFOUND = makeFailure(0x80030002);
constexpr HRESULT STG_E_PATHNOTFOUND = makeFailure(0x80030003);
constexpr HRESULT STG_E_ACCESSDENIED = makeFailure(0x80030005);
constexpr HRESULT STG_E_INVALIDHANDLE = makeFailure(0x80030006);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = makeFailure(0x80030008);
constexpr HRESULT STG_E_INVALIDPOINTER = makeFailure(0x80030009);
constexpr HRESULT STG_E_SEEKERROR = makeFailure(0x80030019);
constexpr HRESULT STG_E_WRITEFAULT = makeFailure(0x8003001D);
constexpr HRESULT STG_E_READFAULT = makeFailure(0x8003001E);
constexpr HRESULT STG_E_SHAREVIOLATION = makeFailure(0x80030020);
constexpr HRESULT STG_E_FILEALREADYEXISTS = makeFailure(0x80030050);
constexpr HRESULT STG_E_INVALIDPARAMETER = makeFailure(0x80030057);
constexpr HRESULT STG_E_MEDIUMFULL = makeFailure(0x80030070);
constexpr HRESULT STG_E_INVALIDHEADER = makeFailure(0x800300FB);
constexpr HRESULT STG_E_INVALIDNAME = makeFailure(0x800300FC);
constexpr HRESULT STG_E_UNKNOWN = makeFailure(0x800300FD);
constexpr HRESULT STG_E_INVALIDFLAG = makeFailure(0x800300FF);
constexpr HRESULT STG_E_REVERTED = makeFailure(0x80030102);
constexpr HRESULT STG_E_DOCFILECORRUPT = makeFailure(0x80030109);

// The control facility's "set not supported" (error 383): writing a read-only property.
constexpr HRESULT CTL_E_SETNOTSUPPORTED = makeFailure(0x800A017F);

} // namespace plat
