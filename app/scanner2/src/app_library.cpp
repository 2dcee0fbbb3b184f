// The program library WexaScanApp: its sources come from the area folders under src/.
