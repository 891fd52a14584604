#!/usr/bin/python3
"""A second Modbus RTU slave for the D-series device, on another Modbus
stack (pymodbus), so that the program's framing is checked against more
than the project's own simulator.

It holds the identity input registers 0x8000 to 0x8003 and the D-series
holding registers (settings 0x2003 to 0x2057, measured values 0x4000 to
0x4019, commands 0x6000 to 0x600D) of a level gauge. It opens two pseudo-
terminals, serves slave 1 on the first and relays every byte between the
two; the first line it prints is the path of the second, which the program
opens as its serial port. It runs until its standard input closes.
"""

import os
import struct
import sys
import threading
import tty

from pymodbus.datastore import ModbusServerContext, ModbusSlaveContext, ModbusSparseDataBlock
from pymodbus.server import StartSerialServer
from pymodbus.transaction import ModbusRtuFramer


def float_registers(value):
    high, low = struct.unpack(">HH", struct.pack(">f", value))
    return [high, low]


def holding_registers():
    regs = {r: 0 for r in range(0x2003, 0x2058)}
    regs.update({r: 0 for r in range(0x4000, 0x401A)})
    regs.update({r: 0 for r in range(0x6000, 0x600E)})

    def put_float(reg, value):
        regs[reg], regs[reg + 1] = float_registers(value)

    regs[0x2003] = 49  # mm
    put_float(0x2004, 0.0)
    put_float(0x2006, 1000.0)
    put_float(0x2008, 1.0)
    regs[0x2028] = 1
    regs[0x202D] = 0  # level gauge
    put_float(0x202E, 50.0)
    put_float(0x2052, 1.5)
    regs[0x2056] = 2
    regs[0x2057] = 3
    put_float(0x4000, 12.0)
    put_float(0x4002, 50.0)
    put_float(0x4004, 500.0)
    return regs


def relay(a, b):
    while True:
        try:
            data = os.read(a, 512)
        except OSError:
            return
        if not data:
            return
        os.write(b, data)


def main():
    device_master, device_slave = os.openpty()
    line_master, line_slave = os.openpty()
    for fd in (device_slave, line_slave):
        tty.setraw(fd)
    threading.Thread(target=relay, args=(device_master, line_master), daemon=True).start()
    threading.Thread(target=relay, args=(line_master, device_master), daemon=True).start()

    store = ModbusSlaveContext(
        hr=ModbusSparseDataBlock(holding_registers()),
        ir=ModbusSparseDataBlock({0x8000: 0x4458, 0x8001: 0x0001, 0x8002: 0x0102, 0x8003: 0x0000}),
        zero_mode=True,
    )
    context = ModbusServerContext(slaves={1: store}, single=False)

    def stop_when_stdin_closes():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    print(os.ttyname(line_slave), flush=True)
    StartSerialServer(context=context, framer=ModbusRtuFramer, port=os.ttyname(device_slave), baudrate=9600,
                      timeout=0.005)


if __name__ == "__main__":
    main()
