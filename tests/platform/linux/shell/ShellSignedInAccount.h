#pragma once

#include "core/device/KeyStore.h"

#include "support/FileFixture.h"

#include <string>

/// A player's account on the online stand-in, signed in from an earlier start: the accounts file
/// the stand-in keeps in the save folder and the session the key store keeps there.
namespace ShellTestSupport
{

/// An account signed up, as the online stand-in writes it; VERIFIED stands for its flag.
inline const char* const kAccountRecord = "{\n \"users\" : \n [\n  {\n   \"anonymous\" : false,\n"
                                          "   \"digest\" : \"b5dab0d499a147b777c3600dbc6cd5e36dcf0b017e8afb37c627cdcd3c517352\",\n"
                                          "   \"disabled\" : false,\n   \"email\" : \"pilot@wyrm.test\",\n   \"iterations\" : 100000,\n"
                                          "   \"links\" : [],\n   \"salt\" : \"5dceca9aba5f871add0f7521f4069fe7\",\n"
                                          "   \"uid\" : \"09290fd8374ffc510ee468061a3f\",\n   \"verified\" : VERIFIED\n  }\n ]\n}\n";
inline const char* const kAccountsFile = "FirebaseUsers_quillmark_plus.json";
/// The key-store item that keeps that account signed in across starts.
inline const char* const kAccountSessionKey = "firebase_session_quillmark_plus";
inline const char* const kAccountSessionText =
    "{\"expires\":4102444800,\"token\":\"t1\",\"uid\":\"09290fd8374ffc510ee468061a3f\"}";

/// The accounts file holding that account, its address verified (the mailed link followed) or not.
inline std::string AccountRecord(bool verified)
{
    std::string text = kAccountRecord;
    return text.replace(text.find("VERIFIED"), 8, verified ? "true" : "false");
}

/// The account signed in in the save folder; false when the key store refuses the session.
inline bool SignInAccount(const std::string& saveFolder, bool verified)
{
    Vantle::KeyStore::Initialise(saveFolder.c_str());
    VantleTestSupport::WriteFile(saveFolder + "/" + kAccountsFile, AccountRecord(verified));
    return Vantle::KeyStore::SetValue(kAccountSessionKey, kAccountSessionText);
}

} // namespace ShellTestSupport
