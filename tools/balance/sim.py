import math, struct
def f32(x): return struct.unpack('f', struct.pack('f', x))[0]
def rne(x): return float(round(x))  # python round is half-even
def step(steps, lv): return sum(1 for t in steps if lv >= t)
def gain(base, gm, steps, lv):
    g = base
    if lv >= 2:
        for _ in range(lv-1): g = rne(g*f32(gm))
        g = g * 2**step(steps, lv)
    return g*2
def upcost(cm, gr, lv): return rne(f32(cm)**(lv-1) * f32(gr*3))
def unlockcost(gr): return f32(gr*5)

def sim(world, verbose=False):
    steps, lines, ups, unlock_next = world
    lv = [0]*len(lines); bought=[False]*len(ups)
    coins = 6.0; t = 0.0; log=[]
    workers=1; customers=1
    while True:
        # income model
        sp = 1.0; pf=[1.0]*len(lines); ps=[1.0]*len(lines); ws=1.0
        for i,u in enumerate(ups):
            if not bought[i]: continue
            typ,tgt,prof,cost=u
            if typ=='CS' and tgt==0: ws*=prof
            for j,l in enumerate(lines):
                if typ=='PP' and (tgt==0 or tgt==j+1): pf[j]*=prof
                if typ=='PS' and (tgt==0 or tgt==j+1): ps[j]*=prof
        un=[j for j in range(len(lines)) if lv[j]>0]
        pts=sum(step(lines[j][5],lv[j])+1 for j in un)
        if un:
            avg_g=sum(gain(lines[j][2],lines[j][4],steps,lv[j])*pf[j] for j in un)/len(un)
            avg_t=sum(lines[j][1]/ps[j] for j in un)/len(un)
            conc=min(workers,customers,pts)
            inc= conc*avg_g/((2*avg_t+6)/ws)
        else: inc=0
        # options
        opts=[]
        for j,l in enumerate(lines):
            name,pt,base,cm,gm,ms,gr=l
            if lv[j]==0:
                if j==0 or lv[j-1]>0: opts.append((unlockcost(gr),'L',j))
            elif lv[j]<steps[-1]: opts.append((upcost(cm,gr,lv[j]),'L',j))
        for i,u in enumerate(ups):
            if not bought[i]: opts.append((u[3],'U',i))
        if not opts:
            # save for next world
            if unlock_next is None: break
            dt = max(0,(unlock_next-coins)/inc); t+=dt
            log.append((t,'RENOVATE',unlock_next)); break
        c,k,idx=min(opts)
        if coins<c:
            dt=(c-coins)/inc; t+=dt; coins=c
        coins-=c
        if k=='L': lv[idx]+=1; log.append((t,lines[idx][0],lv[idx],c,inc))
        else:
            bought[idx]=True; u=ups[idx]
            if u[0]=='C': workers+=int(u[2])
            if u[0]=='CU': customers+=int(u[2])
            log.append((t,'UP'+str(idx),u,c,inc))
    return t,log
